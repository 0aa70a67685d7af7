#include "TestRegistry.h"

#include "toolkit/MessageBox.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

Q_DECLARE_METATYPE(MessageButtons)
Q_DECLARE_METATYPE(MessageAnswer)

class TestOperatorConventions : public QObject {
    Q_OBJECT
private slots:
    // The real box, as the program shows it: read, then answered by a click.
    void messageBoxButtonsReadChinese_data()
    {
        QTest::addColumn<MessageButtons>("buttons");
        QTest::addColumn<int>("clicked"); // QMessageBox::StandardButton
        QTest::addColumn<QStringList>("texts"); // Yes then No, or OK
        QTest::addColumn<MessageAnswer>("answer");
        QTest::newRow("OK box") << MessageButtons::Ok << int(QMessageBox::Ok) << QStringList{"确定"} << MessageAnswer::Ok;
        QTest::newRow("Yes/No box answered Yes")
            << MessageButtons::YesNo << int(QMessageBox::Yes) << QStringList{"是(&Y)", "否(&N)"} << MessageAnswer::Yes;
        QTest::newRow("Yes/No box answered No")
            << MessageButtons::YesNo << int(QMessageBox::No) << QStringList{"是(&Y)", "否(&N)"} << MessageAnswer::No;
    }
    void messageBoxButtonsReadChinese()
    {
        QFETCH(MessageButtons, buttons);
        QFETCH(int, clicked);
        QFETCH(QStringList, texts);
        QFETCH(MessageAnswer, answer);
        QStringList shown;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            for (QMessageBox::StandardButton standard : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Ok})
                if (QAbstractButton *button = box->button(standard))
                    shown << button->text();
            box->button(QMessageBox::StandardButton(clicked))->click();
        });
        const MessageAnswer given = ShowMessage(QStringLiteral("内容"), QStringLiteral("标题"), MessageIcon::Question, buttons);
        QCOMPARE(shown, texts);
        QCOMPARE(given, answer);
    }

    void passwordBoxShowsStars_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("letters") << "secret";
        QTest::newRow("one character") << "x";
    }
    void passwordBoxShowsStars()
    {
        QFETCH(QString, typed);
        QLineEdit box;
        box.setEchoMode(QLineEdit::Password);
        QTest::keyClicks(&box, typed);
        QCOMPARE(box.text(), typed);
        QCOMPARE(box.displayText(), QString(typed.size(), u'*'));
    }

    void contextMenuReadsChinese()
    {
        QLineEdit box(QStringLiteral("text"));
        const std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
        QStringList texts;
        for (const QAction *action : menu->actions())
            if (!action->isSeparator())
                texts << action->text().section(u'\t', 0, 0);
        QCOMPARE(texts, (QStringList{"撤消(&U)", "重做(&R)", "剪切(&T)", "复制(&C)", "粘贴(&P)", "删除", "全选"}));
    }

    void calendarReadsChineseWhateverTheMachine()
    {
        QDateEdit picker(QDate(2026, 12, 22));
        picker.setCalendarPopup(true);
        QCOMPARE(picker.calendarWidget()->locale(), QLocale(QLocale::Chinese, QLocale::China));
        QCOMPARE(picker.calendarWidget()->locale().monthName(12), QStringLiteral("十二月"));
    }
};

KELVANE_TEST(TestOperatorConventions)
#include "tst_OperatorConventions.moc"
