/*
 * Drives an export the way a user does, from the grid's context menu to the file on disk, and
 * checks what is offered, asked, told and written. Rows go into a test database, the grid reads
 * them on refresh, a responder answers the save dialog and a message script takes the message
 * boxes. Responder and script must therefore stand before a command is picked from the menu.
 */
#include "MessageScript.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "screens/GridSource.h"
#include "screens/RecordGrid.h"
#include "shell/ModMain.h"
#include "toolkit/FileChooser.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QTimer>

namespace {

// The window a grid stands in, with the caption the export proposes.
struct GridWindow {
    QWidget window;
    // The window has to be declared first, since the grid takes its address as parent here; the
    // window then deletes the grid.
    RecordGrid *grid = new RecordGrid(&window);

    GridWindow()
    {
        window.setWindowTitle(QStringLiteral("整理员工工资"));
        window.resize(600, 400);
        grid->resize(600, 400);
        window.show();
    }
};

void AddPay(TestDatabase &db, const QString &code, double pay)
{
    // The pay is bound twice, as the fourth value and as the twelfth, so the same amount shows up
    // in two places of an exported line.
    db.execute(QStringLiteral("INSERT INTO 员工工资 VALUES (?, '王芳', '人事部', ?, 0, 0, 0, 0, 0, 0, 0, ?, '2025-03-06')"),
               {code, pay, pay});
}

// Opens the grid's context menu as the context-menu key does and picks the
// command with the given name; returns the texts the menu offered.
QStringList PickFromMenu(RecordGrid *grid, const QString &command)
{
    QStringList offered;
    // Queued before the event is sent, because it has to run in the menu's own event loop, while
    // sendEvent has not yet returned. The lambda holds locals by reference, and the list it fills
    // is returned right after that call.
    QTimer::singleShot(0, grid, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *action : menu->actions())
            offered << action->text();
        // The action is looked up while the menu is open but triggered after the menu is closed,
        // so that what the command opens does not come up under a popup.
        QAction *chosen = menu->findChild<QAction *>(command);
        menu->close();
        if (chosen)
            chosen->trigger();
    });
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(10, 10), grid->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(grid, &event);
    return offered;
}

QList<QByteArray> CsvLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines = file.readAll().split('\n');
    // A file that ends in a line feed leaves an empty last part: two such lines split into three
    // parts and give two. The carriage returns stay on the lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

class TestGridExport : public QObject {
    Q_OBJECT
private slots:
    // Runs after each test; responders capture a test's locals by reference and must not outlive
    // them.
    void cleanup() { SetSaveFileResponder({}); }

    void exportsThePictureTheGridShows()
    {
        TestDatabase db;
        AddPay(db, QStringLiteral("0012"), 5200);
        AddPay(db, QStringLiteral("E2"), 4300.5);
        GridWindow w;
        w.grid->refreshTable(ModMain::DBConn(), QStringLiteral("员工工资"));
        // Another desk adds a row after the grid's refresh: the export holds
        // the rows the grid shows.
        AddPay(db, QStringLiteral("E3"), 1000);

        SaveFileRequest asked;
        const QString path = QDir(db.folder()).filePath(QStringLiteral("pay"));
        SetSaveFileResponder([&](const SaveFileRequest &request) {
            asked = request;
            return path;
        });
        MessageScript script;
        // The responder answers a path without a suffix, so the export has to append .csv itself.
        // Two records are told although the table holds three by now.
        script.expect(QStringLiteral("已导出 2 条记录到\r\n%1.csv").arg(QDir::toNativeSeparators(path)), QStringLiteral("导出"),
                      MessageIcon::Information);

        const QStringList offered = PickFromMenu(w.grid, QStringLiteral("mnuExportCsv"));

        QCOMPARE(offered, (QStringList{QStringLiteral("导出为 Excel 文件…"), QStringLiteral("导出为 CSV 文件…"), QString(),
                                       QStringLiteral("打印…")}));
        VERIFY_MESSAGES(script);
        QCOMPARE(asked.proposedPath, QDir::home().filePath(QStringLiteral("整理员工工资-2026-12-22.csv")));
        QCOMPARE(asked.filter, QStringLiteral("CSV 文件 (*.csv)"));
        const QList<QByteArray> lines = CsvLines(path + QStringLiteral(".csv"));
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[0].startsWith("\xEF\xBB\xBF员工编号,员工姓名,所在部门,底薪,"));
        // The code keeps its leading zeros, and a whole amount is written without decimals.
        QCOMPARE(lines[1], QByteArray("0012,王芳,人事部,5200,0,0,0,0,0,0,0,5200,2025-03-06\r"));
        QCOMPARE(lines[2], QByteArray("E2,王芳,人事部,4300.5,0,0,0,0,0,0,0,4300.5,2025-03-06\r"));
    }

    void cancelledDialogWritesNothing()
    {
        TestDatabase db;
        AddPay(db, QStringLiteral("E1"), 1);
        GridWindow w;
        w.grid->refreshTable(ModMain::DBConn(), QStringLiteral("员工工资"));
        SetSaveFileResponder([](const SaveFileRequest &) { return QString(); });
        MessageScript script;
        PickFromMenu(w.grid, QStringLiteral("mnuExportExcel"));
        VERIFY_MESSAGES(script);
        QCOMPARE(QDir(db.folder()).entryList({QStringLiteral("*.xlsx")}, QDir::Files), QStringList());
    }

    void failureToldAndNoFileLeft()
    {
        TestDatabase db;
        AddPay(db, QStringLiteral("E1"), 1);
        GridWindow w;
        w.grid->refreshTable(ModMain::DBConn(), QStringLiteral("员工工资"));
        // The folder "missing" is not created, so the file cannot be opened for writing.
        const QString path = QDir(db.folder()).filePath(QStringLiteral("missing/pay.xlsx"));
        SetSaveFileResponder([&](const SaveFileRequest &) { return path; });
        MessageScript script;
        PickFromMenu(w.grid, QStringLiteral("mnuExportExcel"));
        // Compared first because a failed QCOMPARE leaves the test, which keeps the index 0 below
        // in range.
        QCOMPARE(script.shown().size(), 1);
        QVERIFY(script.shown()[0].text.startsWith(QStringLiteral("导出未完成，没有留下文件。\r\n无法写入文件 ")));
        QCOMPARE(script.shown()[0].icon, MessageIcon::Warning);
        QVERIFY(!QFile::exists(path));
    }
};

KELVANE_TEST(TestGridExport)
#include "tst_GridExport.moc"
