#include "TestRegistry.h"

#include "toolkit/MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

class TestMessageBox : public QObject {
    Q_OBJECT
private slots:
    void boxOutlivesTheWindowThatWasActive()
    {
        // A box from a queued call (the daily backup's warning) waits while
        // the window that was active when it came goes away: the box stays
        // for the operator, and nothing is deleted twice.
        QPointer<QWidget> window = new QWidget;
        window->show();
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(window));

        QString waiting;
        // Should no box come up, the run would wait here for good.
        QTimer::singleShot(5000, [] {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        QTimer::singleShot(0, window, [&] {
            delete window;
            QTimer::singleShot(0, [&] {
                auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                if (!box)
                    return;
                waiting = box->text();
                box->button(QMessageBox::Ok)->click();
            });
        });
        const MessageAnswer answer = ShowMessage(QStringLiteral("备份失败"), QStringLiteral("每日备份"));

        QVERIFY(window.isNull());
        QCOMPARE(waiting, QStringLiteral("备份失败"));
        QCOMPARE(answer, MessageAnswer::Ok);
    }
};

KELVANE_TEST(TestMessageBox)
#include "tst_MessageBox.moc"
