/*
 * Checks that the query windows' JSON designs are read, and that a design with a mistake in it is
 * refused with a message saying where. The carried designs are read from their resource files; the
 * refusals all start from one small fixture that is known to read. Each refusal row replaces one
 * piece of the fixture's text, parses the result through Refusal and looks for the file name and
 * the offending word in the message. A change to the fixture's wording therefore has to be carried
 * into the rows that search for it.
 */
#include "TestRegistry.h"

#include "screens/QueryDesign.h"

#include <QTest>

namespace {

// A small design that reads: a code picker filling the name box, the name
// box, and a range of days.
const char *const Fixture = R"json({
    "title": "查询", "table": "请假信息", "size": [6630, 5550], "place": {"left": "W/5", "top": "0"},
    "grid": "VSDataMove", "close": {"name": "CmdClose", "caption": "关闭(&C)"}, "frame": {"bottom": 1335},
    "criteria": [
        {"box": {"name": "ChkCode", "caption": "员工编号：", "at": [120, 240]},
         "input": {"kind": "codePicker", "name": "CmbCode", "at": [1560, 240], "width": 1335,
                   "list": "QueryMoveCodeList", "lookup": "QueryMoveCodeLookup", "copies": [["员工姓名", "TxtName"]]},
         "column": "员工编号", "afterQuery": "reset"},
        {"box": {"name": "ChkName", "caption": "员工姓名：", "at": [3120, 240]},
         "input": {"kind": "text", "name": "TxtName", "at": [4560, 240], "width": 1335},
         "column": "员工姓名"},
        {"box": {"name": "ChkDate", "caption": "起始时间：", "at": [120, 697]},
         "compare": "dayRange", "column": "起始时间", "opening": "2004-12-06"}
    ]
})json";

// Returns the parser's message, or "<read>" when the design was accepted. That word lacks the
// "fixture.json: " prefix, so a design accepted by mistake fails the test and shows up as such.
QString Refusal(const QString &json)
{
    try {
        ParseQueryDesign(json.toUtf8(), QStringLiteral("fixture.json"));
    } catch (const QueryDesignError &error) {
        return QString::fromStdString(error.what());
    }
    return QStringLiteral("<read>");
}

} // namespace

class TestQueryDesigns : public QObject {
    Q_OBJECT
private slots:
    // The program carries one design per query window, and each reads.
    void everyWindowsDesignReads()
    {
        QStringList files = QueryDesignFiles();
        // The comparison covers order as well as names, so a new window's design has to be entered
        // here at its place in the sorted list.
        QCOMPARE(files, QStringList({":/query/FrmChangeLog.json", ":/query/FrmQueryCheck.json",
                                     ":/query/FrmQueryComment.json", ":/query/FrmQueryMove.json",
                                     ":/query/FrmQueryPB.json", ":/query/FrmQueryPay.json",
                                     ":/query/FrmQueryRecord.json"}));
        for (const QString &file : files) {
            try {
                ReadQueryDesign(file);
            } catch (const QueryDesignError &error) {
                // QFAIL leaves the test at the first design that does not read, with the parser's
                // own message.
                QFAIL(error.what());
            }
        }
    }

    void fixtureReads()
    {
        const QueryDesign design = ParseQueryDesign(Fixture, QStringLiteral("fixture.json"));
        QCOMPARE(design.criteria.size(), 3);
        // The column name is resolved to its position in the table counted from 0: 员工姓名 comes
        // after 员工编号, hence 1.
        QCOMPARE(design.criteria[0].input.copies, (QList<std::pair<int, QString>>{{1, QStringLiteral("TxtName")}}));
        // "W/5" takes a fifth of the available width, 1000 / 5 = 200, and "0" stays at the edge.
        QCOMPARE(design.left.of(1000, design.size.width()), 200);
        QCOMPARE(design.top.of(1000, design.size.height()), 0);
    }

    // Each row changes one thing of the fixture into what the program does
    // not know; the design is refused, naming the file and the thing.
    void refused_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("unknown recordset variable")
            << "\"QueryMoveCodeList\"" << "\"QueryMoveCodeLst\"" << "unknown recordset variable \"QueryMoveCodeLst\"";
        QTest::newRow("unknown kind of input") << "\"kind\": \"text\"" << "\"kind\": \"textBox\""
                                               << "unknown kind of input \"textBox\"";
        // The key is part of the searched text so that only the compared column changes; the same
        // name in the copies pair stays as it was.
        QTest::newRow("unknown column compared") << "\"column\": \"员工姓名\"" << "\"column\": \"姓名\""
                                                 << "the table 请假信息 has no column \"姓名\"";
        QTest::newRow("unknown column copied") << "[\"员工姓名\", \"TxtName\"]" << "[\"名字\", \"TxtName\"]"
                                               << "the table 请假信息 has no column \"名字\"";
        QTest::newRow("unknown day column") << "\"column\": \"起始时间\"" << "\"column\": \"结束\""
                                            << "the table 请假信息 has no column \"结束\"";
        QTest::newRow("unknown table") << "\"table\": \"请假信息\"" << "\"table\": \"请假\""
                                       << "the book has no table \"请假\"";
        // The closing brackets pick out the copy's target and leave the name box itself alone, so
        // the copy points at an input the design does not have.
        QTest::newRow("copy into no text box") << "\"TxtName\"]]" << "\"TxtNme\"]]"
                                               << "CmbCode copies into \"TxtNme\", which is no text box";
        QTest::newRow("unknown placement rule") << "\"W/5\"" << "\"H/5\"" << "unknown placement rule \"H/5\"";
        // The rule has the right form but would divide by zero when the window is placed, so it is
        // refused at reading.
        QTest::newRow("divisor of nought") << "\"W/5\"" << "\"W/0\"" << "unknown placement rule \"W/0\"";
        QTest::newRow("unknown comparison") << "\"dayRange\"" << "\"range\"" << "unknown compare \"range\"";
        QTest::newRow("unknown key") << "\"opening\"" << "\"opens\"" << "a criterion has an unknown key \"opens\"";
        QTest::newRow("key of another kind of input")
            << "\"width\": 1335}" << "\"width\": 1335, \"items\": []}" << "an input of kind text has an unknown key \"items\"";
        QTest::newRow("opening day that is none") << "2004-12-06" << "2004-13-06" << "opens on \"2004-13-06\"";
        // A number written as a string is not converted; the position has to be a JSON number.
        QTest::newRow("place in words") << "[120, 697]" << "[120, \"697\"]" << "is not a whole number";
        QTest::newRow("not JSON") << "\"title\":" << "title:" << "no JSON at";
    }
    void refused()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, refusal);
        const QString fixture = QString::fromUtf8(Fixture);
        // If the fixture no longer held the text, the replacement would do nothing and the row
        // would fail as "<read>"; this check names the real cause first.
        QVERIFY(fixture.contains(from));
        // replace changes its string in place and at every match, hence the copy and the need for
        // a text that occurs once.
        const QString refused = Refusal(QString(fixture).replace(from, to));
        QVERIFY2(refused.startsWith(QStringLiteral("fixture.json: ")) && refused.contains(refusal),
                 qPrintable(refused));
    }
};

KELVANE_TEST(TestQueryDesigns)
#include "tst_QueryDesigns.moc"
