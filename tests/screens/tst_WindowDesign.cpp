/*
 * Reads window designs from JSON and checks both what the reader accepts and what it says when it
 * refuses. Sound is the common starting point: WithValue changes one value in it, Problems reads
 * the result, and refused() looks for the expected reason among those reported. The program's own
 * designs are read from its resources. The last test opens real windows by a task command, with a
 * TestDatabase in place, and compares their Tab order with the design.
 */
#include "TaskWindowDriver.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "TaskCommands.h"
#include "screens/WindowDesign.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <algorithm>

using namespace TaskWindowDriver;

namespace {

// A small design that reads without a fault; each refusal below spoils one
// value of it.
const char *const Sound = R"({
  "screen": "maintenance", "title": "评价", "table": "员工评价", "recordset": "Comment", "lock": "optimistic",
  "place": {"widthDivisor": 5}, "frame": {"width": 7230, "height": 5745, "closeBox": false},
  "buttons": {"standard": true, "top": 5160},
  "frames": [{"name": "Frame1", "in": "", "left": 120, "top": 120, "width": 6975, "height": 4935}],
  "fields": [
    {"name": "CmbCode", "control": "codePicker", "column": "员工编号", "in": "Frame1", "label": "员工编号：",
     "labelLeft": 240, "left": 1320, "top": 240, "width": 1935, "tab": 1,
     "picker": {"list": "CommentCodeList", "lookup": "CommentCodeLookup",
                "copies": [{"column": "员工姓名", "box": "TxtName"}]}},
    {"name": "TxtName", "control": "text", "kind": "filled", "column": "员工姓名", "in": "Frame1",
     "label": "员工姓名：", "labelLeft": 3480, "left": 4560, "top": 240, "width": 2205, "maxLength": 10, "tab": 2},
    {"name": "TxtBranch", "control": "boundPicker", "column": "所在部门", "in": "Frame1", "label": "所在部门：",
     "labelLeft": 240, "left": 1320, "top": 600, "width": 1935, "tab": 3,
     "list": {"table": "部门管理", "column": "部门名称", "rowSource": "RecordDeptList"}}
  ]
})";

// Sets the value at a path such as "fields/1/kind" (array members by index).
QJsonValue WithValue(const QJsonValue &at, QStringList path, const QJsonValue &value)
{
    // The path is used up: this is the spot, and whatever stood here gives way to the new value.
    if (path.isEmpty())
        return value;
    // The path is passed by value, so taking a step shortens this call's copy alone. For
    // "fields/1/kind" the calls go through the object's "fields", the array's member 1 and that
    // member's "kind".
    const QString step = path.takeFirst();
    if (at.isArray()) {
        // Qt's JSON containers are values, so a changed member has to be put back into a copy of
        // its parent on the way out. The index must already exist, as the array is not extended.
        QJsonArray array = at.toArray();
        array[step.toInt()] = WithValue(array.at(step.toInt()), path, value);
        return array;
    }
    // A missing value turns into an empty object here, so a path can create what it names:
    // "saveFailure/refusals" gives Sound a saveFailure object that holds just the refusals.
    QJsonObject object = at.toObject();
    object[step] = WithValue(object.value(step), path, value);
    return object;
}

QStringList Problems(const QByteArray &json)
{
    // The design itself is dropped; the list the reader filled is the result, empty for a design
    // without a fault.
    QStringList problems;
    ReadWindowDesign(QStringLiteral("FrmProbe"), json, problems);
    return problems;
}

} // namespace

// The designs the windows are built from: every design file reads without
// a fault, a design naming what the book or the program does not have is
// refused with a reason, and a window built from its design tabs through
// its fields in the design's order.
class TestWindowDesign : public QObject {
    Q_OBJECT
private slots:
    void everyDesignReads_data()
    {
        QTest::addColumn<QString>("window");
        const QStringList windows = DesignedWindows();
        // Guards the list itself: were it to come back empty, no design would be read.
        QVERIFY(windows.contains(QStringLiteral("FrmCheck")));
        for (const QString &window : windows)
            QTest::newRow(qPrintable(window)) << window;
    }
    void everyDesignReads()
    {
        QFETCH(QString, window);
        QFile file(QStringLiteral(":/designs/%1.json").arg(window));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QStringList problems;
        const WindowDesign design = ReadWindowDesign(window, file.readAll(), problems);
        // Compared before the fields, so that a failure shows the reader's reasons, one per line,
        // and not a bare false.
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
        QVERIFY(!design.fields.isEmpty());
    }

    // The baseline for the refusals: if Sound itself had a problem, a reason found below might not
    // come from the spoilt value.
    void soundDesignReads() { QCOMPARE(Problems(Sound), QStringList()); }

    void refused_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("problem");
        QTest::newRow("unknown recordset") << "recordset" << QByteArray(R"("Nothing")")
                                           << "unknown recordset “Nothing”";
        QTest::newRow("unknown table") << "table" << QByteArray(R"("员工花名册")") << "unknown table “员工花名册”";
        QTest::newRow("unknown column") << "fields/1/column" << QByteArray(R"("姓名")")
                                        << "table “员工评价” has no column “姓名”";
        QTest::newRow("unknown control") << "fields/1/control" << QByteArray(R"("slider")")
                                         << "unknown control “slider”";
        QTest::newRow("unknown field kind") << "fields/1/kind" << QByteArray(R"("guessed")")
                                            << "unknown kind “guessed”";
        // The misspelt key is added beside the sound maxLength, which stays, so the reader has to
        // object to the extra key itself.
        QTest::newRow("misspelt limit") << "fields/1/maxLenght" << QByteArray("10") << "unknown key “maxLenght”";
        QTest::newRow("unknown container") << "fields/1/in" << QByteArray(R"("Frame9")")
                                           << "unknown container “Frame9”";
        // Three fields share the positions 1 to 3. Moving TxtName to 1 clashes with CmbCode, and
        // the 4 of the next row lies outside the range.
        QTest::newRow("Tab position taken twice") << "fields/1/tab" << QByteArray("1")
                                                  << "Tab position 1 is not free in 1 to 3";
        QTest::newRow("Tab position beyond the fields") << "fields/1/tab" << QByteArray("4")
                                                        << "Tab position 4 is not free in 1 to 3";
        QTest::newRow("picker copying into no field")
            << "fields/0/picker/copies/0/box" << QByteArray(R"("TxtNobody")")
            << "copies into “TxtNobody”, which is no field";
        // The expected reason names 员工档案: a copied column is looked up there, not in the design's
        // own table 员工评价.
        QTest::newRow("picker copying an unknown employee column")
            << "fields/0/picker/copies/0/column" << QByteArray(R"("花名")") << "table “员工档案” has no column “花名”";
        QTest::newRow("picker list unknown") << "fields/0/picker/list" << QByteArray(R"("CodeList")")
                                             << "unknown recordset “CodeList”";
        QTest::newRow("bound list column unknown") << "fields/2/list/column" << QByteArray(R"("名称")")
                                                   << "table “部门管理” has no column “名称”";
        QTest::newRow("unknown lock") << "lock" << QByteArray(R"("exclusive")") << "unknown lock “exclusive”";
        QTest::newRow("refusal of an unknown error") << "saveFailure/refusals" << QByteArray(R"([{"error": "Busy"}])")
                                                     << "unknown error “Busy”";
        QTest::newRow("place divided by nothing") << "place/widthDivisor" << QByteArray("0")
                                                  << "a divisor must be above 0";
    }
    void refused()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, value);
        QFETCH(QString, problem);
        // The value is parsed inside brackets and taken out again because a JSON document here is
        // read as an object or an array, while the rows give bare strings and numbers such as 10.
        const QJsonValue spoilt = WithValue(QJsonDocument::fromJson(Sound).object(), path.split(u'/'),
                                            QJsonDocument::fromJson("[" + value + "]").array().at(0));
        const QStringList problems = Problems(QJsonDocument(spoilt.toObject()).toJson());
        // One matching reason is enough: a spoilt value may cause further problems, and whatever
        // the reader puts before the reason is left open.
        const bool told = std::any_of(problems.begin(), problems.end(),
                                      [&](const QString &said) { return said.endsWith(problem); });
        QVERIFY2(told, qPrintable(problems.join(u'\n')));
    }

    // Text that breaks off after a key's colon must give exactly one problem, not a further one
    // for each key it lacks.
    void notJsonRefused() { QCOMPARE(Problems("{\"screen\": ").size(), 1); }

    void tabFollowsDesign_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("window");
        // The first command that opens a window gives its row; the break keeps a window reached by
        // several commands to that one. A window without a command gets no row.
        for (const QString &window : DesignedWindows()) {
            for (const TaskCommand &task : TaskCommands()) {
                if (task.window == window) {
                    QTest::newRow(qPrintable(window)) << task.command << window;
                    break;
                }
            }
        }
    }
    void tabFollowsDesign()
    {
        QFETCH(QString, command);
        QFETCH(QString, window);
        TestDatabase db;
        QWidget *shown = OpenTask(command, window);
        QVERIFY(shown);
        QStringList byDesign;
        // Design() has to be told the kind of screen, which is taken from the opened window's
        // class: maintenance if it inherits MaintenanceScreen, entry otherwise.
        QList<FieldDesign> fields = Design(window, shown->inherits("MaintenanceScreen")
                                                       ? WindowDesign::Screen::Maintenance
                                                       : WindowDesign::Screen::Entry)
                                        .fields;
        // The list need not stand in Tab order, so it is sorted by the tab number before the names
        // are taken.
        std::sort(fields.begin(), fields.end(), [](const auto &a, const auto &b) { return a.tab < b.tab; });
        for (const FieldDesign &field : fields)
            byDesign << field.name;
        QStringList byTab;
        // The focus chain is a ring, so the walk ends back at the window. Widgets whose name is no
        // field of the design are passed over, and a name met twice counts at its first place.
        for (QWidget *at = shown->nextInFocusChain(); at != shown; at = at->nextInFocusChain())
            if (byDesign.contains(at->objectName()) && !byTab.contains(at->objectName()))
                byTab << at->objectName();
        QCOMPARE(byTab, byDesign);
    }
};

KELVANE_TEST(TestWindowDesign)
#include "tst_WindowDesign.moc"
