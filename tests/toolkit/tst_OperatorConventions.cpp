/*
 * Checks on live widgets what the operator sees under the conventions the test main installs
 * before any class runs: button and menu texts, the password mask, the group box frame and the
 * calendar's language. The tests read the application-wide style and translations and set up none
 * of their own, so they depend on that earlier installation. The data-driven ones take their rows
 * from the matching _data function.
 */
#include "TestRegistry.h"

#include "toolkit/MessageBox.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QTest>
#include <QVBoxLayout>
#include <QTimer>
#include <memory>

// QTest can carry these enums in data columns, and QFETCH can read them back, only as declared
// metatypes.
Q_DECLARE_METATYPE(MessageButtons)
Q_DECLARE_METATYPE(MessageAnswer)

namespace {

// A group box holding a line edit, in `style`, as it is drawn on screen.
QImage DrawnGroupBox(QStyle *style, const QString &title, bool checkable, bool flat)
{
    QGroupBox box(title);
    box.setCheckable(checkable);
    box.setFlat(flat);
    auto *layout = new QVBoxLayout(&box);
    layout->addWidget(new QLineEdit(QStringLiteral("员工编号")));
    // The fixed size gives both styles the same area to draw, so the two images can be compared at
    // all.
    box.resize(240, 96);
    box.setStyle(style);
    // A style set on a widget does not pass to its children, so the line edit needs it set
    // separately.
    for (QWidget *child : box.findChildren<QWidget *>())
        child->setStyle(style);
    QImage drawn(box.size(), QImage::Format_RGB32);
    // A new QImage has undefined pixels; the fill makes those the box leaves unpainted equal in
    // both pictures.
    drawn.fill(Qt::white);
    box.render(&drawn);
    return drawn;
}

} // namespace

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
    // ShowMessage blocks until the box is answered, so the reading and the click are queued
    // beforehand and run inside the box's own event loop. The comparisons wait until it has
    // returned, because a failing QCOMPARE in the lambda would leave only the lambda.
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
            // Asking in a fixed order makes the result independent of how the platform arranges
            // the buttons. A button the box lacks gives null and is passed over, so a Yes/No box
            // yields two texts and an OK box one.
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
    // The mask character comes from the style. Typing "secret" must show six stars while text()
    // still returns the word itself.
    void passwordBoxShowsStars()
    {
        QFETCH(QString, typed);
        QLineEdit box;
        box.setEchoMode(QLineEdit::Password);
        QTest::keyClicks(&box, typed);
        QCOMPARE(box.text(), typed);
        QCOMPARE(box.displayText(), QString(typed.size(), u'*'));
    }

    // The program's style draws a group box's frame from an image it keeps;
    // the picture is the one the style beneath draws.
    void groupBoxDrawnAsItsStyleDrawsIt_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("checkable");
        QTest::addColumn<bool>("flat");
        QTest::newRow("titled") << QStringLiteral("查询条件") << false << false;
        QTest::newRow("untitled") << QString() << false << false;
        QTest::newRow("checkable") << QStringLiteral("按日期") << true << false;
        QTest::newRow("checkable, untitled") << QString() << true << false;
        QTest::newRow("flat") << QStringLiteral("查询条件") << false << true;
    }
    void groupBoxDrawnAsItsStyleDrawsIt()
    {
        QFETCH(QString, title);
        QFETCH(bool, checkable);
        QFETCH(bool, flat);
        auto *programs = qobject_cast<QProxyStyle *>(QApplication::style());
        QVERIFY(programs);
        // A fresh instance is needed: the base style held by a proxy draws its parts through that
        // proxy, so using it directly could compare the program's style with itself.
        const std::unique_ptr<QStyle> beneath(QStyleFactory::create(programs->baseStyle()->name()));
        QVERIFY(beneath);
        QCOMPARE(DrawnGroupBox(programs, title, checkable, flat), DrawnGroupBox(beneath.get(), title, checkable, flat));
    }

    void contextMenuReadsChinese()
    {
        QLineEdit box(QStringLiteral("text"));
        // The caller owns the menu, and it is read without being shown.
        const std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
        QStringList texts;
        // Texts are compared in menu order without separators. An action's text may carry its
        // shortcut after a tab, so "撤消(&U)\tCtrl+Z" is cut to "撤消(&U)".
        for (const QAction *action : menu->actions())
            if (!action->isSeparator())
                texts << action->text().section(u'\t', 0, 0);
        QCOMPARE(texts, (QStringList{"撤消(&U)", "重做(&R)", "剪切(&T)", "复制(&C)", "粘贴(&P)", "删除", "全选"}));
    }

    void calendarReadsChineseWhateverTheMachine()
    {
        QDateEdit picker(QDate(2026, 12, 22));
        // The date edit has a calendar widget only while the popup is switched on; without this
        // line calendarWidget() would return null.
        picker.setCalendarPopup(true);
        QCOMPARE(picker.calendarWidget()->locale(), QLocale(QLocale::Chinese, QLocale::China));
        QCOMPARE(picker.calendarWidget()->locale().monthName(12), QStringLiteral("十二月"));
    }
};

KELVANE_TEST(TestOperatorConventions)
#include "tst_OperatorConventions.moc"
