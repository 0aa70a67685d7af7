#include "TaskWindowDriver.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "TaskCommands.h"
#include "platform/Platform.h"
#include "shell/TaskWindow.h"

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTest>

#include <memory>

using namespace TaskWindowDriver;

namespace {

bool Checked(const QWidget *control)
{
    return !control->objectName().isEmpty() && !control->objectName().startsWith(u"qt_") && !control->isHidden();
}

// The room a caption has in its control, less what the style draws around it.
int CaptionRoom(const QWidget *control)
{
    if (auto *label = qobject_cast<const QLabel *>(control))
        return label->contentsRect().width() - 2 * label->margin();
    return control->width() - 2 * 3; // a button's or box's own margin, its mark included in its hint
}

QString CaptionOf(const QWidget *control)
{
    if (auto *label = qobject_cast<const QLabel *>(control))
        return label->wordWrap() ? QString() : label->text();
    if (auto *button = qobject_cast<const QAbstractButton *>(control))
        return button->text();
    return {};
}

struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

// Every task window as the main window shows it: its frame, title bar
// included, has the designed size; every control fits inside the window and
// every caption in its control: nothing is cut off.
class TestTaskFrames : public QObject {
    Q_OBJECT
private slots:
    void frameHasTheDesignedSize_data() { everyTaskWindow(); }
    void frameHasTheDesignedSize()
    {
        auto *shown = qobject_cast<TaskWindow *>(openFetchedTask());
        QVERIFY(shown);
        const TaskWindow::Frame designed = shown->frame();
        QCOMPARE(shown->parentWidget()->size(), QSize(Twips(designed.widthTwips), Twips(designed.heightTwips)));
        QVERIFY(shown->parentWidget()->rect().contains(shown->geometry()));
    }

    void controlsFitInside_data() { everyTaskWindow(); }
    void controlsFitInside()
    {
        QWidget *shown = openFetchedTask();
        QVERIFY(shown);
        QStringList outside;
        for (QWidget *control : shown->findChildren<QWidget *>()) {
            if (!Checked(control))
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

    void captionsFitTheirControls_data() { everyTaskWindow(); }
    void captionsFitTheirControls()
    {
        QWidget *shown = openFetchedTask();
        QVERIFY(shown);
        QStringList cut;
        for (QWidget *control : shown->findChildren<QWidget *>()) {
            const QString caption = CaptionOf(control);
            if (!Checked(control) || caption.isEmpty())
                continue;
            const int needed = control->fontMetrics().horizontalAdvance(caption);
            if (needed > CaptionRoom(control))
                cut << QStringLiteral("%1 \"%2\" needs %3 of %4").arg(control->objectName(), caption).arg(needed).arg(
                           CaptionRoom(control));
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
    }

    // The window is opaque: a control changing inside it repaints the window
    // down from there, never its frame, title bar and all, behind it.
    void typingRepaintsInsideTheFrame_data() { everyTaskWindow(); }
    void typingRepaintsInsideTheFrame()
    {
        QWidget *shown = openFetchedTask();
        QVERIFY(shown);
        QLineEdit *box = nullptr;
        for (QLineEdit *candidate : shown->findChildren<QLineEdit *>())
            if (candidate->isVisible() && candidate->isEnabled() && !candidate->isReadOnly()) {
                box = candidate;
                break;
            }
        if (!box)
            QSKIP("no text box to type in");
        QVERIFY(QTest::qWaitForWindowExposed(shown->window()));
        PaintCounter frame, typedIn;
        shown->parentWidget()->installEventFilter(&frame);
        box->installEventFilter(&typedIn);

        QTest::keyClick(box, Qt::Key_9);

        QTRY_VERIFY(typedIn.paints > 0);
        QCOMPARE(frame.paints, 0);
    }

    // Filled, the window shows exactly what its frame showed through it.
    void filledAsItsFrame_data() { everyTaskWindow(); }
    void filledAsItsFrame()
    {
        QWidget *shown = openFetchedTask();
        QVERIFY(shown);
        QVERIFY(shown->autoFillBackground());
        const QImage filled = shown->parentWidget()->grab().toImage();
        shown->setAutoFillBackground(false);
        const QImage seenThrough = shown->parentWidget()->grab().toImage();
        QCOMPARE(filled, seenThrough);
    }

    void cleanup() { db_.reset(); }

private:
    // The row's task window, opened on a fresh book kept until the test's end.
    QWidget *openFetchedTask()
    {
        QFETCH(QString, command);
        QFETCH(QString, window);
        db_ = std::make_unique<TestDatabase>();
        return OpenTask(command, window);
    }

    void everyTaskWindow()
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

    std::unique_ptr<TestDatabase> db_;
};

KELVANE_TEST(TestTaskFrames)
#include "tst_TaskFrames.moc"
