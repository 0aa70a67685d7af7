#include "GridMenu.h"
#include "MessageScript.h"
#include "PdfFile.h"
#include "PrintStandIns.h"
#include "TaskWindowDriver.h"
#include "TestRegistry.h"

#include "shell/ModMain.h"
#include "toolkit/FileChooser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QMdiSubWindow>
#include <QSettings>
#include <QTableView>

using namespace TaskWindowDriver;

namespace {

// Filled by position in the tests: code, department, year, month. The name is not kept here, as
// Insert() derives it from the code.
struct Attendance {
    QString code;
    QString department;
    QString year;
    QString month;
};

void Insert(TestDatabase &db, const Attendance &row)
{
    db.execute(QStringLiteral("INSERT INTO 考勤信息 (员工编号, 员工姓名, 所在部门, 年度, 月份, 全勤天数, 应出勤天数, "
                              "迟到早退次数, 旷工次数, 备注) VALUES (?, ?, ?, ?, ?, '20', '22', 2, 1, ?)"),
               {row.code, QStringLiteral("名") + row.code, row.department, row.year, row.month,
                QStringLiteral("备注\n第二行")});
}

QWidget *Window()
{
    return Task(QStringLiteral("FrmQueryCheck"));
}

// Looks the grid up through the open window, so Query() has to come first.
QTableView *Grid()
{
    return Window()->findChild<QTableView *>(QStringLiteral("VSDateCheck"));
}

// The attendance query: every row, or with the year and month given, that month's.
void Query(const QString &year = {}, const QString &month = {})
{
    OpenTask(QStringLiteral("mnuQueryCheck"), QStringLiteral("FrmQueryCheck"));
    auto *date = Window()->findChild<QCheckBox *>(QStringLiteral("ChkDate"));
    // The year alone decides: with an empty year the box is unticked and the month argument is
    // ignored.
    date->setChecked(!year.isEmpty());
    if (!year.isEmpty()) {
        Enter(Window(), QStringLiteral("TxtYear"), year);
        auto *months = Window()->findChild<QComboBox *>(QStringLiteral("CmbMonth"));
        months->setCurrentIndex(months->findText(month));
    }
    Click(Window(), QStringLiteral("CmdQuery"));
}

// Saves the grid's sheet as a PDF in the book's folder; returns its path,
// empty when the operator was not told of it as expected.
QString SaveSheet(TestDatabase &db, int pages)
{
    const QString path = QDir(db.folder()).filePath(QStringLiteral("sheet.pdf"));
    // The path is captured by value because the responder stays installed after this function has
    // returned.
    SetSaveFileResponder([path](const SaveFileRequest &) { return path; });
    MessageScript script;
    // The message quotes the page count, so a sheet of another length fails to match and the
    // caller gets an empty path.
    script.expect(QStringLiteral("已导出 %1 页到\r\n%2").arg(pages).arg(QDir::toNativeSeparators(path)),
                  QStringLiteral("导出"), MessageIcon::Information);
    PickFromGridMenu(Grid(), QStringLiteral("mnuCheckSheetPdf"));
    if (!script.met())
        qWarning("%s", qPrintable(script.report()));
    return script.met() ? path : QString();
}

} // namespace

class TestAttendanceSheet : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        SetSaveFileResponder({});
        // A test that failed early may have left no window open, hence the check.
        if (QMdiSubWindow *frame = ModMain::MainWindow()->taskFrame(QStringLiteral("FrmQueryCheck")))
            frame->close();
        ProcessDeletes();
    }

    void gridMenuOffersTheSheet()
    {
        TestDatabase db;
        Insert(db, {QStringLiteral("E1"), QStringLiteral("人事部"), QStringLiteral("2006"), QStringLiteral("05")});
        Query();
        // Whole lists are compared, so the order of the entries counts too; the empty string is
        // the textless entry between the CSV export and the printing ones.
        QCOMPARE(PickFromGridMenu(Grid()),
                 (QStringList{QStringLiteral("导出为 Excel 文件…"), QStringLiteral("导出为 CSV 文件…"), QString(),
                              QStringLiteral("打印…"), QStringLiteral("打印考勤表…"), QStringLiteral("考勤表导出为 PDF…")}));
    }

    void headedByWhatTheRowsShare_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QStringList>("columns");
        // A value that the rows have in common moves from the columns to the heading: E1 and E2
        // share year, month and department, so those three columns are gone from the expected
        // list.
        QTest::newRow("one month of one department") << QStringLiteral("2006")
                                                     << QStringLiteral("年度：2006月份：05部门：人事部")
                                                     << QStringList{QStringLiteral("员工编号员工姓名职务")};
        // E3 differs from the others in year, month and department, so nothing is shared and the
        // three stay as columns.
        QTest::newRow("every month of every department")
            << QString() << QString()
            << QStringList{QStringLiteral("员工编号员工姓名所在部门职务年度月份")};
    }
    void headedByWhatTheRowsShare()
    {
        QFETCH(QString, year);
        QFETCH(QString, heading);
        QFETCH(QStringList, columns);
        TestDatabase db;
        Insert(db, {QStringLiteral("E1"), QStringLiteral("人事部"), QStringLiteral("2006"), QStringLiteral("05")});
        Insert(db, {QStringLiteral("E2"), QStringLiteral("人事部"), QStringLiteral("2006"), QStringLiteral("05")});
        Insert(db, {QStringLiteral("E3"), QStringLiteral("财务部"), QStringLiteral("2007"), QStringLiteral("06")});
        Query(year, QStringLiteral("05"));

        const QString path = SaveSheet(db, 1);
        QVERIFY(!path.isEmpty());
        // A4 laid on its side.
        QCOMPARE(PdfFile::PageSizeMm(path), QSizeF(297, 210));
        const QString text = PdfFile::Squeezed(path);
        QVERIFY2(text.startsWith(QStringLiteral("员工考勤表") + heading), qPrintable(text));
        for (const QString &column : columns)
            QVERIFY2(text.contains(column), qPrintable(column));
        QVERIFY2(text.contains(QStringLiteral("E1名E1")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("打印日期：2026-12-22第1页，共1页")), qPrintable(text));
    }

    void longSheetOverPages()
    {
        TestDatabase db;
        {
            // The block ends the QSettings object, whose destructor writes the company name out
            // before the sheet is made.
            QSettings settings(ModMain::SettingsPath(), QSettings::IniFormat);
            settings.setValue(QStringLiteral("Company"), QStringLiteral("华东办事处"));
        }
        const int rows = 100;
        for (int i = 0; i < rows; ++i)
            Insert(db, {QStringLiteral("K%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("人事部"),
                        QStringLiteral("2006"), QStringLiteral("05")});
        Query();

        const QString path = SaveSheet(db, 4);
        QVERIFY(!path.isEmpty());
        QCOMPARE(PdfFile::Pages(path), 4);
        // Full pages of a line per row, the rest on the last.
        const int perPage = int(PdfFile::Squeezed(path, 1).count(QStringLiteral("名K")));
        // Rounds up: with 30 rows to a page, (100 + 29) / 30 gives 4. Anything from 25 to 33 rows
        // a page passes.
        QCOMPARE((rows + perPage - 1) / perPage, 4);
        for (int page = 1; page <= 4; ++page) {
            const QString text = PdfFile::Squeezed(path, page);
            // Each page headed again, numbered at its foot.
            QVERIFY2(text.startsWith(QStringLiteral("华东办事处员工考勤表年度：2006月份：05部门：人事部")),
                     qPrintable(text));
            QVERIFY(text.contains(QStringLiteral("员工编号员工姓名职务")));
            QVERIFY2(text.endsWith(QStringLiteral("第%1页，共4页").arg(page)), qPrintable(text));
            // At 30 rows a page, pages 1 to 3 hold 30 each and page 4 the remaining 10.
            QCOMPARE(text.count(QStringLiteral("名K")), page < 4 ? perPage : rows - 3 * perPage);
        }
        const QString all = PdfFile::Squeezed(path);
        // One hit per code over the whole file shows that no row is lost or repeated at a page
        // break.
        for (int i = 0; i < rows; ++i)
            QCOMPARE(all.count(QStringLiteral("K%1名").arg(i, 3, 10, QLatin1Char('0'))), 1);
    }

    void printedThroughThePreview()
    {
        TestDatabase db;
        Insert(db, {QStringLiteral("E1"), QStringLiteral("人事部"), QStringLiteral("2006"), QStringLiteral("05")});
        Query();
        PrintStandIns standIns;
        const QString path = QDir(db.folder()).filePath(QStringLiteral("printed.pdf"));
        standIns.printInto(path);
        // Nothing is expected of the script, as printing should end without a message.
        MessageScript script;
        PickFromGridMenu(Grid(), QStringLiteral("mnuPrintCheckSheet"));
        VERIFY_MESSAGES(script);
        QCOMPARE(standIns.previewTitle(), QStringLiteral("打印考勤表"));
        QCOMPARE(standIns.previewPages(), 1);
        QVERIFY(PdfFile::Squeezed(path).contains(QStringLiteral("E1名E1")));
    }
};

// The test class is declared in this source file, so the moc output is included below to compile
// its Q_OBJECT code.
KELVANE_TEST(TestAttendanceSheet)
#include "tst_AttendanceSheet.moc"
