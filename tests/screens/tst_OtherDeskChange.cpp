#include "BookWriteLock.h"
#include "MessageScript.h"
#include "StoredRows.h"
#include "TaskWindowDriver.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "platform/DbError.h"
#include "platform/SqlIdentifier.h"
#include "shell/FailureMessage.h"
#include "screens/OtherDeskChange.h"

#include <QLocale>
#include <optional>

// A maintenance window whose save or delete finds the row changed or deleted
// at another desk since the window read it. The other desk is the test's own
// connection to the book, writing between the operator's steps.

using namespace TaskWindowDriver;

namespace {

struct DeskWindow {
    const char *window;
    const char *command;
    const char *table;
    const char *edit;        // the button that starts a change
    const char *box;         // what the operator changes...
    const char *boxColumn;   // ...in this column
    const char *otherBox;    // what shows the column the other desk changes
    const char *otherColumn;
    const char *saved;       // the window's text after a save
    bool keepsRow;           // a reopened window continues on the row it was left on
};

const QList<DeskWindow> &Windows()
{
    static const QList<DeskWindow> windows{
        {"FrmRecord", "mnuAddRecord", "员工档案", "CmdEdit", "TxtPlace", "籍贯", "TxtEdu", "学历", "数据已保存",
         true},
        {"FrmCheck", "mnuAddCheck", "考勤信息", "CmdEdit", "TxtShenPi", "审批人", "TxtRemark", "备注", "数据已保存",
         true},
        {"FrmWorkComment", "mnuModifyComment", "员工评价", "CmdEdit", "TxtWork", "工作业绩", "TxtBeiZhu", "其它备注",
         "数据已保存", false},
        {"FrmModifyMove", "mnuModifyMove", "请假信息", "cmdOK", "TxtRemark", "原因", "TxtName", "员工姓名",
         "数据已被保存", true},
        {"FrmModPay", "mnuUpdatePay", "员工工资", "CmdEdit", "TxtBonus", "奖金", "TxtBrach", "所在部门",
         "数据已被保存", false},
    };
    return windows;
}

const QString Typed = QStringLiteral("77");
const QString OtherDesk = QStringLiteral("对方值");
// What the other desk stores in the column the operator changes too (a
// number, as one of those columns is).
const QString OtherDeskOwn = QStringLiteral("55");
const QString AskedTail = QStringLiteral("\r\n\r\n是否用您的输入覆盖对方的修改？\r\n"
                                         "选“是”保存您的输入，选“否”放弃您的输入并显示对方保存的记录。");

QString Line(const char *column, const QString &value)
{
    return QString::fromUtf8(column) + QStringLiteral("：") + value;
}

// Asked when the other desk changed a column the operator changed too;
// `kept` lists what only the other desk changed.
QString Question(const char *column, const QString &theirs, const QString &kept = {})
{
    QString text = QStringLiteral("该记录已被其他用户修改。\r\n\r\n以下内容您和对方都修改了：\r\n")
        + QString::fromUtf8(column) + QStringLiteral("：对方为 ") + theirs + QStringLiteral("，您的输入为 ") + Typed;
    if (!kept.isEmpty())
        text += QStringLiteral("\r\n\r\n对方的以下修改与您的输入不冲突，保留对方保存的值：\r\n") + kept;
    return text + AskedTail;
}

// Told when the other desk changed only what the operator left alone;
// `workedOut` lists what the window works out again from the entries.
QString KeptNote(const QString &kept, const QString &workedOut = {})
{
    QString text = QStringLiteral("该记录已被其他用户修改。\r\n\r\n对方的以下修改与您的输入不冲突，保留对方保存的值：\r\n")
        + kept;
    if (!workedOut.isEmpty())
        text += QStringLiteral("\r\n\r\n以下内容按您的输入重新得出：\r\n") + workedOut;
    return text + QStringLiteral("\r\n\r\n您的输入将与之一起保存。");
}

// A stored value as the operator reads it: numbers without a trailing ".0".
QString Text(const QVariant &value)
{
    bool number = false;
    const double asNumber = value.toDouble(&number);
    return number && value.typeId() != QMetaType::QString ? QLocale::c().toString(asNumber, 'g', 15)
                                                          : value.toString();
}

QString Stored(TestDatabase &db, const DeskWindow &w, const QString &column, const QString &code)
{
    return Text(db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE 员工编号=?")
                              .arg(Quote(column), Quote(QString::fromUtf8(w.table))),
                          {code}));
}

void ChangeAtOtherDesk(TestDatabase &db, const DeskWindow &w, const char *column, const QString &value)
{
    db.execute(QStringLiteral("UPDATE %1 SET %2=? WHERE 员工编号='员工编号1'")
                   .arg(Quote(QString::fromUtf8(w.table)), Quote(QString::fromUtf8(column))),
               {value});
}

void ChangeAtOtherDesk(TestDatabase &db, const DeskWindow &w, const QString &value)
{
    ChangeAtOtherDesk(db, w, w.otherColumn, value);
}

void DeleteAtOtherDesk(TestDatabase &db, const DeskWindow &w)
{
    db.execute(QStringLiteral("DELETE FROM %1 WHERE 员工编号='员工编号1'").arg(Quote(QString::fromUtf8(w.table))));
}

QWidget *Field(const DeskWindow &w, const char *name)
{
    return ChildOf(QString::fromUtf8(w.window), QString::fromUtf8(name));
}

QString Shown(const DeskWindow &w, const char *name)
{
    return TextOf(Field(w, name));
}

// The employee code the window shows (FrmRecord keeps it in a text box).
QString ShownCode(const DeskWindow &w)
{
    QWidget *code = Field(w, "CmbCode");
    return TextOf(code ? code : Field(w, "TxtCode"));
}

QWidget *OpenOnFirstRow(TestDatabase &db, const DeskWindow &w)
{
    InsertSampleRows(db, QString::fromUtf8(w.table), 1, 2);
    return OpenTask(QString::fromUtf8(w.command), QString::fromUtf8(w.window));
}

void StartChange(QWidget *window, const DeskWindow &w)
{
    Click(window, QString::fromUtf8(w.edit));
    ReplaceText(Field(w, w.box), Typed);
}

bool Browsing(const DeskWindow &w)
{
    return ChildOf<QPushButton>(QString::fromUtf8(w.window), QStringLiteral("CmdSave"))->isHidden();
}

void WindowRows()
{
    QTest::addColumn<int>("window");
    for (int i = 0; i < Windows().size(); ++i)
        QTest::newRow(Windows()[i].window) << i;
}

} // namespace

class TestOtherDeskChange : public QObject {
    Q_OBJECT
private slots:
    // The other desk changed only what the operator left alone: the
    // operator is told what is kept, and the entries are stored with it.
    void otherDesksChangeKept_data() { WindowRows(); }
    void otherDesksChangeKept()
    {
        QFETCH(int, window);
        const DeskWindow &w = Windows()[window];
        TestDatabase db;
        MessageScript script;
        QWidget *frm = OpenOnFirstRow(db, w);
        StartChange(frm, w);
        ChangeAtOtherDesk(db, w, OtherDesk);

        QStringList shownWhileTold;
        script.expect(KeptNote(Line(w.otherColumn, OtherDesk)), QStringLiteral("记录已被修改"))
            .whileShown([&] { shownWhileTold = {Shown(w, w.box), Shown(w, w.otherBox)}; });
        script.expect(QString::fromUtf8(w.saved), QStringLiteral("保存成功"));
        Click(frm, QStringLiteral("CmdSave"));
        VERIFY_MESSAGES(script);

        QCOMPARE(shownWhileTold, (QStringList{Typed, OtherDesk}));
        QVERIFY(Browsing(w));
        const QString code = QStringLiteral("员工编号1");
        QCOMPARE(Stored(db, w, QString::fromUtf8(w.boxColumn), code), Typed);
        QCOMPARE(Stored(db, w, QString::fromUtf8(w.otherColumn), code), OtherDesk);
    }

    // The other desk changed the column the operator changed, and another
    // one: shown both values of the first, the operator stores the entry
    // over it (Yes) or drops the entries and browses the stored row (No).
    // The other column keeps the other desk's value either way.
    void saveOverAChangedRow_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<bool>("storeOver");
        for (int i = 0; i < Windows().size(); ++i) {
            QTest::addRow("%s, entries stored over", Windows()[i].window) << i << true;
            QTest::addRow("%s, entries dropped", Windows()[i].window) << i << false;
        }
    }
    void saveOverAChangedRow()
    {
        QFETCH(int, window);
        QFETCH(bool, storeOver);
        const DeskWindow &w = Windows()[window];
        TestDatabase db;
        MessageScript script;
        QWidget *frm = OpenOnFirstRow(db, w);
        StartChange(frm, w);
        ChangeAtOtherDesk(db, w, w.boxColumn, OtherDeskOwn);
        ChangeAtOtherDesk(db, w, OtherDesk);

        QStringList shownWhileAsked;
        script.question(Question(w.boxColumn, OtherDeskOwn, Line(w.otherColumn, OtherDesk)),
                        QStringLiteral("记录已被修改"), storeOver ? MessageAnswer::Yes : MessageAnswer::No)
            .whileShown([&] { shownWhileAsked = {Shown(w, w.box), Shown(w, w.otherBox)}; });
        if (storeOver)
            script.expect(QString::fromUtf8(w.saved), QStringLiteral("保存成功"));
        Click(frm, QStringLiteral("CmdSave"));
        VERIFY_MESSAGES(script);

        QCOMPARE(shownWhileAsked, (QStringList{Typed, OtherDesk}));
        const QString code = QStringLiteral("员工编号1");
        QVERIFY(Browsing(w));
        QCOMPARE(Stored(db, w, QString::fromUtf8(w.boxColumn), code), storeOver ? Typed : OtherDeskOwn);
        QCOMPARE(Stored(db, w, QString::fromUtf8(w.otherColumn), code), OtherDesk);
        if (!storeOver) {
            QCOMPARE(Shown(w, w.box), OtherDeskOwn);
            QCOMPARE(Shown(w, w.otherBox), OtherDesk);
        }
    }

    // The question waits while the other desk changes the row again: the
    // operator's entry goes over the newer value only once that was shown
    // too (asked again), and a newer change elsewhere is kept and told.
    void changedAgainWhileAsked_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<bool>("sameColumn");
        for (int i = 0; i < Windows().size(); ++i) {
            QTest::addRow("%s, the same column again", Windows()[i].window) << i << true;
            QTest::addRow("%s, another column", Windows()[i].window) << i << false;
        }
    }
    void changedAgainWhileAsked()
    {
        QFETCH(int, window);
        QFETCH(bool, sameColumn);
        const DeskWindow &w = Windows()[window];
        TestDatabase db;
        MessageScript script;
        QWidget *frm = OpenOnFirstRow(db, w);
        const QString otherBefore = Shown(w, w.otherBox);
        StartChange(frm, w);
        ChangeAtOtherDesk(db, w, w.boxColumn, OtherDeskOwn);
        const QString again = QStringLiteral("66");
        script.question(Question(w.boxColumn, OtherDeskOwn), QStringLiteral("记录已被修改"), MessageAnswer::Yes)
            .whileShown([&] {
                if (sameColumn)
                    ChangeAtOtherDesk(db, w, w.boxColumn, again);
                else
                    ChangeAtOtherDesk(db, w, OtherDesk);
            });
        if (sameColumn)
            script.question(Question(w.boxColumn, again), QStringLiteral("记录已被修改"), MessageAnswer::Yes);
        else
            script.expect(KeptNote(Line(w.otherColumn, OtherDesk)), QStringLiteral("记录已被修改"));
        script.expect(QString::fromUtf8(w.saved), QStringLiteral("保存成功"));
        Click(frm, QStringLiteral("CmdSave"));
        VERIFY_MESSAGES(script);
        const QString code = QStringLiteral("员工编号1");
        QCOMPARE(Stored(db, w, QString::fromUtf8(w.boxColumn), code), Typed);
        QCOMPARE(Stored(db, w, QString::fromUtf8(w.otherColumn), code), sameColumn ? otherBefore : OtherDesk);
    }

    // A store of the merged row that fails (the book busy) keeps it in the
    // fields; at the next refusal the operator's own changes are still only
    // what they typed, so the other desk's newer value of a column it had
    // changed before is kept as well.
    void mergedRowKeptAfterAFailedStore_data() { WindowRows(); }
    void mergedRowKeptAfterAFailedStore()
    {
        QFETCH(int, window);
        const DeskWindow &w = Windows()[window];
        TestDatabase db;
        MessageScript script;
        QWidget *frm = OpenOnFirstRow(db, w);
        StartChange(frm, w);
        ChangeAtOtherDesk(db, w, OtherDesk);
        std::optional<BookWriteLock> otherProgram;
        script.expect(KeptNote(Line(w.otherColumn, OtherDesk)), QStringLiteral("记录已被修改"))
            .whileShown([&] { otherProgram.emplace(db.book()); });
        script.expect(FailureText(DbError(5, QStringLiteral("database is locked"), 5)), QStringLiteral("非法操作"),
                      MessageIcon::Error);
        Click(frm, QStringLiteral("CmdSave"));
        VERIFY_MESSAGES(script);
        QVERIFY(!Browsing(w));
        QCOMPARE(Shown(w, w.box), Typed);
        QCOMPARE(Shown(w, w.otherBox), OtherDesk);

        otherProgram.reset();
        const QString again = QStringLiteral("又改了");
        ChangeAtOtherDesk(db, w, again);
        script.expect(KeptNote(Line(w.otherColumn, again)), QStringLiteral("记录已被修改"));
        script.expect(QString::fromUtf8(w.saved), QStringLiteral("保存成功"));
        Click(frm, QStringLiteral("CmdSave"));
        VERIFY_MESSAGES(script);
        const QString code = QStringLiteral("员工编号1");
        QCOMPARE(Stored(db, w, QString::fromUtf8(w.boxColumn), code), Typed);
        QCOMPARE(Stored(db, w, QString::fromUtf8(w.otherColumn), code), again);
    }

    // The pay window's net pay is worked out again from the items as they
    // are stored with the operator's entry over them, not from the items the
    // operator saw; the other desk's net pay it replaces is told.
    void netPayOfTheMergedItems()
    {
        const DeskWindow &w = Windows().last();
        QCOMPARE(QString::fromUtf8(w.window), QStringLiteral("FrmModPay"));
        TestDatabase db;
        MessageScript script;
        QWidget *frm = OpenOnFirstRow(db, w); // every item of the first row is 1
        StartChange(frm, w);                  // 奖金 77
        ChangeAtOtherDesk(db, w, "底薪", QStringLiteral("100"));
        ChangeAtOtherDesk(db, w, "实发工资", QStringLiteral("103")); // as the other desk worked it out
        script.expect(KeptNote(Line("底薪", QStringLiteral("100")), QStringLiteral("实发工资：对方为 103，现为 179")),
                      QStringLiteral("记录已被修改"));
        script.expect(QString::fromUtf8(w.saved), QStringLiteral("保存成功"));
        Click(frm, QStringLiteral("CmdSave"));
        VERIFY_MESSAGES(script);
        const QString code = QStringLiteral("员工编号1");
        QCOMPARE(Stored(db, w, QStringLiteral("底薪"), code), QStringLiteral("100"));
        QCOMPARE(Stored(db, w, QStringLiteral("奖金"), code), Typed);
        QCOMPARE(Stored(db, w, QStringLiteral("实发工资"), code), QStringLiteral("179")); // 100+1+1+1+77+1-1-1
    }

    // A row deleted at the other desk is told as deleted; no save brings it
    // back, and the window browses the row after it.
    void saveOfADeletedRow_data() { WindowRows(); }
    void saveOfADeletedRow()
    {
        QFETCH(int, window);
        const DeskWindow &w = Windows()[window];
        TestDatabase db;
        MessageScript script;
        QWidget *frm = OpenOnFirstRow(db, w);
        StartChange(frm, w);
        DeleteAtOtherDesk(db, w);
        script.expect(QStringLiteral("该记录已被其他用户删除，您的修改无法保存。"), QStringLiteral("记录已被删除"));
        Click(frm, QStringLiteral("CmdSave"));
        VERIFY_MESSAGES(script);
        QVERIFY(Browsing(w));
        QCOMPARE(ShownCode(w), QStringLiteral("员工编号2"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(Quote(QString::fromUtf8(w.table)))).toInt(),
                 1);
    }

    // A delete decided on the row as first read deletes nothing once another
    // desk changed it: the operator sees the row as stored and may delete it
    // then.
    void deleteOfAChangedRow_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<bool>("deleted");
        for (int i = 0; i < Windows().size(); ++i) {
            QTest::addRow("%s, changed", Windows()[i].window) << i << false;
            QTest::addRow("%s, deleted", Windows()[i].window) << i << true;
        }
    }
    void deleteOfAChangedRow()
    {
        QFETCH(int, window);
        QFETCH(bool, deleted);
        const DeskWindow &w = Windows()[window];
        TestDatabase db;
        MessageScript script;
        QWidget *frm = OpenOnFirstRow(db, w);
        if (deleted)
            DeleteAtOtherDesk(db, w);
        else
            ChangeAtOtherDesk(db, w, OtherDesk);
        script.question(QStringLiteral("确定要删除吗？"), QStringLiteral("删除信息"), MessageAnswer::Yes);
        if (deleted)
            script.expect(QStringLiteral("该记录已被其他用户删除。"), QStringLiteral("记录已被删除"));
        else
            script.expect(QStringLiteral("该记录已被其他用户修改，没有删除。对方保存的是：\r\n")
                              + QString::fromUtf8(w.otherColumn) + QStringLiteral("：") + OtherDesk
                              + QStringLiteral("\r\n\r\n现在显示的是对方保存的记录。"),
                          QStringLiteral("记录已被修改"));
        Click(frm, QStringLiteral("CmdDel"));
        VERIFY_MESSAGES(script);
        const int rows =
            db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(Quote(QString::fromUtf8(w.table)))).toInt();
        QCOMPARE(ShownCode(w),
                 deleted ? QStringLiteral("员工编号2") : QStringLiteral("员工编号1"));
        QCOMPARE(rows, deleted ? 1 : 2);
        if (deleted)
            return;
        QCOMPARE(Shown(w, w.otherBox), OtherDesk);
        script.question(QStringLiteral("确定要删除吗？"), QStringLiteral("删除信息"), MessageAnswer::Yes);
        Click(frm, QStringLiteral("CmdDel"));
        VERIFY_MESSAGES(script);
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(Quote(QString::fromUtf8(w.table)))).toInt(),
                 1);
    }

    // Opened again, a window shows its row as stored now, and a change made
    // from there is stored.
    void reopenedWindowShowsStoredRow_data() { WindowRows(); }
    void reopenedWindowShowsStoredRow()
    {
        QFETCH(int, window);
        const DeskWindow &w = Windows()[window];
        TestDatabase db;
        MessageScript script;
        OpenOnFirstRow(db, w);
        const QString code = w.keepsRow ? QStringLiteral("员工编号2") : QStringLiteral("员工编号1");
        if (w.keepsRow)
            Click(Task(QString::fromUtf8(w.window)), QStringLiteral("CmdMove"));
        CloseActiveTask();
        db.execute(QStringLiteral("UPDATE %1 SET %2=? WHERE 员工编号=?")
                       .arg(Quote(QString::fromUtf8(w.table)), Quote(QString::fromUtf8(w.otherColumn))),
                   {OtherDesk, code});
        QWidget *frm = OpenTask(QString::fromUtf8(w.command), QString::fromUtf8(w.window));
        QCOMPARE(ShownCode(w), code);
        QCOMPARE(Shown(w, w.otherBox), OtherDesk);

        StartChange(frm, w);
        script.expect(QString::fromUtf8(w.saved), QStringLiteral("保存成功"));
        Click(frm, QStringLiteral("CmdSave"));
        VERIFY_MESSAGES(script);
        QCOMPARE(Stored(db, w, QString::fromUtf8(w.boxColumn), code), Typed);
        QCOMPARE(Stored(db, w, QString::fromUtf8(w.otherColumn), code), OtherDesk);
    }

    // What the question lists: each column the other desk changed, its value
    // as stored now, short enough to read.
    void changedColumnsListed_data()
    {
        QTest::addColumn<QVariantList>("asRead");
        QTest::addColumn<QVariantList>("stored");
        QTest::addColumn<QString>("listed");
        const QString forty(40, u'长');
        QTest::newRow("unchanged columns left out")
            << QVariantList{"a", "b", "c"} << QVariantList{"a", "B", "c"} << QStringLiteral("乙：B");
        QTest::newRow("several changed, in column order")
            << QVariantList{"a", "b", "c"} << QVariantList{"A", "b", "C"} << QStringLiteral("甲：A\r\n丙：C");
        QTest::newRow("emptied") << QVariantList{"a", "b", "c"} << QVariantList{"a", "", "c"}
                                 << QStringLiteral("乙：（空）");
        QTest::newRow("number") << QVariantList{1.0, "b", "c"} << QVariantList{2.5, "b", "c"}
                                << QStringLiteral("甲：2.5");
        QTest::newRow("forty characters whole")
            << QVariantList{"a", "b", "c"} << QVariantList{forty, "b", "c"} << QStringLiteral("甲：") + forty;
        QTest::newRow("longer text cut") << QVariantList{"a", "b", "c"} << QVariantList{forty + u'尾', "b", "c"}
                                         << QStringLiteral("甲：") + forty + QStringLiteral("…");
        QTest::newRow("several lines: the first")
            << QVariantList{"a", "b", "c"} << QVariantList{"a", "第一行\r\n第二行", "c"}
            << QStringLiteral("乙：第一行…");
    }
    void changedColumnsListed()
    {
        QFETCH(QVariantList, asRead);
        QFETCH(QVariantList, stored);
        QFETCH(QString, listed);
        QCOMPARE(OtherDeskChange::ChangedColumns({QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")},
                                                 asRead, stored),
                 listed);
    }

    // Which of the other desk's changes the operator's entries store over:
    // per column the row as read and as stored, what the fields give for
    // the stored row and with the operator's entries back in. The third
    // column is one the window works out.
    void changesParted_data()
    {
        QTest::addColumn<QVariantList>("stored");
        QTest::addColumn<QVariantList>("merged");
        QTest::addColumn<QStringList>("overwritten");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<QStringList>("workedOut");
        QTest::newRow("changed by the other desk only: kept")
            << QVariantList{"a", "B", 1.0} << QVariantList{"x", "B", 1.0} << QStringList{} << QStringList{"乙"}
            << QStringList{};
        QTest::newRow("changed by both: overwritten")
            << QVariantList{"a", "B", 1.0} << QVariantList{"a", "y", 1.0} << QStringList{"乙"} << QStringList{}
            << QStringList{};
        QTest::newRow("changed by both to the same value: kept")
            << QVariantList{"a", "B", 1.0} << QVariantList{"a", "B", 1.0} << QStringList{} << QStringList{"乙"}
            << QStringList{};
        QTest::newRow("a worked-out value the entries change: worked out")
            << QVariantList{"a", "b", 2.0} << QVariantList{"x", "b", 3.0} << QStringList{} << QStringList{}
            << QStringList{"丙"};
        QTest::newRow("a typed number equal to the stored one: kept")
            << QVariantList{"a", "b", 2.0} << QVariantList{"a", "b", "2"} << QStringList{} << QStringList{"丙"}
            << QStringList{};
        QTest::newRow("a column without a field: kept")
            << QVariantList{"a", "B", 1.0} << QVariantList{"a", QVariant(), 1.0} << QStringList{} << QStringList{"乙"}
            << QStringList{};
        QTest::newRow("several, in column order")
            << QVariantList{"A", "B", 2.0} << QVariantList{"x", "y", 3.0} << QStringList{"甲", "乙"} << QStringList{}
            << QStringList{"丙"};
    }
    void changesParted()
    {
        QFETCH(QVariantList, stored);
        QFETCH(QVariantList, merged);
        QFETCH(QStringList, overwritten);
        QFETCH(QStringList, kept);
        QFETCH(QStringList, workedOut);
        const QVariantList asRead{"a", "b", 1.0};
        const OtherDeskChange::Changes changes =
            OtherDeskChange::Compare({QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")}, asRead, stored,
                                     stored, merged, {true, true, false});
        const auto names = [](const QList<OtherDeskChange::Column> &columns) {
            QStringList list;
            for (const OtherDeskChange::Column &column : columns)
                list << column.name;
            return list;
        };
        QCOMPARE(names(changes.overwritten), overwritten);
        QCOMPARE(names(changes.kept), kept);
        QCOMPARE(names(changes.workedOut), workedOut);
    }
};

KELVANE_TEST(TestOtherDeskChange)
#include "tst_OtherDeskChange.moc"
