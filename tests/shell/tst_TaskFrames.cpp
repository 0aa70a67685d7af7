#include "TaskWindowDriver.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "TaskCommands.h"

#include <QSet>
#include <QTest>

using namespace TaskWindowDriver;

// Every task window as the main window shows it: every control fits inside
// the window, nothing is cut off by its frame.
class TestTaskFrames : public QObject {
    Q_OBJECT
private slots:
    void controlsFitInside_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("window");
        QSet<QString> seen;
        for (const TaskCommand &task : TaskCommands()) {
            if (seen.contains(task.window))
                continue;
            seen.insert(task.window);
            QTest::newRow(task.window.toLatin1().constData()) << task.command << task.window;
        }
    }
    void controlsFitInside()
    {
        QFETCH(QString, command);
        QFETCH(QString, window);
        TestDatabase db;
        QWidget *shown = OpenTask(command, window);
        QVERIFY(shown);
        QStringList outside;
        for (QWidget *control : shown->findChildren<QWidget *>()) {
            if (control->objectName().isEmpty() || control->objectName().startsWith(u"qt_") || control->isHidden())
                continue;
            const QRect at(control->mapTo(shown, QPoint(0, 0)), control->size());
            if (!shown->rect().contains(at))
                outside << QStringLiteral("%1 %2,%3 %4x%5 (bottom %6, right %7)")
                               .arg(control->objectName())
                               .arg(at.x())
                               .arg(at.y())
                               .arg(at.width())
                               .arg(at.height())
                               .arg(at.bottom() + 1 - shown->height())
                               .arg(at.right() + 1 - shown->width());
        }
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(QStringLiteral("; "))));
    }
};

KELVANE_TEST(TestTaskFrames)
#include "tst_TaskFrames.moc"
