/*
 * Drives the payslip commands of the pay query's grid menu, PDF export and printing, and checks
 * the resulting PDF files, messages and dialogs. A test stores pay records, runs the query, sets
 * the answers to the layout choice and the file question, and only then picks the menu item, since
 * the pick runs the whole command. The slips are judged by the text and pages read back from the
 * PDF. The save responder and the query window outlast a test's locals, so cleanup() clears both
 * away between tests.
 */
#include "GridMenu.h"
#include "MessageScript.h"
#include "PayFixtures.h"
#include "PdfFile.h"
#include "PrintStandIns.h"
#include "TaskWindowDriver.h"
#include "TestRegistry.h"

#include "shell/ModMain.h"
#include "toolkit/FileChooser.h"

#include <QDir>
#include <QMdiSubWindow>
#include <QFile>
#include <QSettings>
#include <QTableView>

using namespace PayFixtures;
using namespace TaskWindowDriver;

namespace {

// Looked up afresh on each call because cleanup() closes the window after each test, and a stored
// pointer would dangle. The window must be open already.
QTableView *PayGrid()
{
    return Task(QStringLiteral("FrmQueryPay"))->findChild<QTableView *>(QStringLiteral("VSQueryPay"));
}

// The pay query with every pay record in its grid.
void QueryAllPay()
{
    OpenTask(QStringLiteral("mnuQueryPay"), QStringLiteral("FrmQueryPay"));
    QTest::mouseClick(Task(QStringLiteral("FrmQueryPay"))->findChild<QPushButton *>(QStringLiteral("CmdQuery")),
                      Qt::LeftButton);
}

void SetCompany(const QString &company)
{
    // The value reaches the INI file at the latest when settings is destroyed at the end of this
    // function, before the caller goes on to the query.
    QSettings settings(ModMain::SettingsPath(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("Company"), company);
}

QString SlipsPath(TestDatabase &db)
{
    return QDir(db.folder()).filePath(QStringLiteral("slips.pdf"));
}

// Saves the grid's payslips as a PDF in the book's folder, the operator
// told of its pages; returns its path.
QString SavePayslips(TestDatabase &db, PrintStandIns &standIns, int layout, int pages)
{
    const QString path = SlipsPath(db);
    // The path is captured by value: the responder stays set after this function returns, when the
    // local is gone.
    SetSaveFileResponder([path](const SaveFileRequest &) { return path; });
    standIns.choose(layout);
    MessageScript script;
    // The path is filled in last, so a percent sign with a digit in it cannot be taken for a place
    // marker.
    script.expect(QStringLiteral("已导出 %1 页到\r\n%2").arg(pages).arg(QDir::toNativeSeparators(path)),
                  QStringLiteral("导出"), MessageIcon::Information);
    PickFromGridMenu(PayGrid(), QStringLiteral("mnuPayslipsPdf"));
    // QVERIFY cannot be used here, as it returns without a value. The mismatch is logged instead,
    // and an empty path tells the caller that the export did not go as expected.
    if (!script.met())
        qWarning("%s", qPrintable(script.report()));
    return script.met() ? path : QString();
}

// Kangxi radicals (⼯ for 工, ⽉ for 月) instead of the characters.
bool HasRadicals(const QString &text)
{
    // Radicals look like the ordinary characters but have other code points, ⽉ being U+2F49 and 月
    // U+6708, so a search for the ordinary text would miss them. The whole block lies below
    // U+10000, so checking single QChars is enough.
    for (QChar ch : text)
        if (ch.unicode() >= 0x2F00 && ch.unicode() <= 0x2FDF)
            return true;
    return false;
}

} // namespace

class TestPayslips : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function and each data row, also after a failed one.
    void cleanup()
    {
        // Some responders refer to locals of the test that set them, so they must not outlive it.
        SetSaveFileResponder({});
        // There is no frame if the test ended before its window was opened.
        if (QMdiSubWindow *frame = ModMain::MainWindow()->taskFrame(QStringLiteral("FrmQueryPay")))
            frame->close();
        ProcessDeletes();
    }

    void gridMenuOffersThePayslips()
    {
        TestDatabase db;
        InsertPay(db, QStringLiteral("E1"), Items5200, 5200);
        QueryAllPay();
        // With no item named, the call returns the menu's texts. The outer parentheses are needed
        // because the preprocessor would split the braced list at its commas. The list is compared
        // whole, so order and additional entries count.
        QCOMPARE(PickFromGridMenu(PayGrid()),
                 (QStringList{QStringLiteral("导出为 Excel 文件…"), QStringLiteral("导出为 CSV 文件…"), QString(),
                              QStringLiteral("打印…"), QStringLiteral("打印工资条…"), QStringLiteral("工资条导出为 PDF…")}));
    }

    void slipCarriesTheRecord_data()
    {
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("title");
        QTest::newRow("office named") << QStringLiteral("华东办事处") << QStringLiteral("华东办事处工资条");
        // With no company set, the title is the bare word, with nothing in front of it.
        QTest::newRow("no office named") << QString() << QStringLiteral("工资条");
    }
    void slipCarriesTheRecord()
    {
        QFETCH(QString, company);
        QFETCH(QString, title);
        TestDatabase db;
        SetCompany(company);
        InsertPay(db, QStringLiteral("E1"), Items5200, 5200, QStringLiteral("2025-03-06"));
        QueryAllPay();
        PrintStandIns standIns;
        const QString path = SavePayslips(db, standIns, 0, 1);

        QVERIFY(!path.isEmpty());
        const QString text = PdfFile::Squeezed(path);
        // Checked first, so that radicals are reported as such and not as missing fields below.
        QVERIFY2(!HasRadicals(text), qPrintable(text));
        // The start is pinned: nothing comes before the title, and the employee number follows it
        // directly.
        QVERIFY2(text.startsWith(title + QStringLiteral("员工编号：E1")), qPrintable(text));
        for (const QString &field :
             {QStringLiteral("员工编号：E1"), QStringLiteral("员工姓名：名E1"), QStringLiteral("所在部门：部E1"),
              QStringLiteral("计发时间：2025-03-06"), QStringLiteral("底薪：3000"), QStringLiteral("加班费：500"),
              QStringLiteral("补贴：200"), QStringLiteral("房贴：800"), QStringLiteral("奖金：1000"),
              QStringLiteral("其它：0"), QStringLiteral("养老金：240"), QStringLiteral("医疗保险：60"),
              QStringLiteral("实发工资：5200")})
            QVERIFY2(text.contains(field), qPrintable(field + QStringLiteral(" not in ") + text));
        QCOMPARE(standIns.choiceTitle(), QStringLiteral("工资条导出为 PDF"));
    }

    void netPayAsThePayWindowsShowIt_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("net");
        QTest::newRow("items of 5200") << Items5200 << QStringLiteral("5200");
        QTest::newRow("tenths that add to 0.3") << QStringList{"0.1", "0.2", "0", "0", "0", "0", "0", "0"}
                                                << QStringLiteral("0.3");
        QTest::newRow("deductions beyond the pay") << QStringList{"100", "0", "0", "0", "0", "0", "300", "100"}
                                                   << QStringLiteral("-300");
    }
    void netPayAsThePayWindowsShowIt()
    {
        QFETCH(QStringList, items);
        QFETCH(QString, net);
        TestDatabase db;
        // The stored net pay is 0 on purpose: the slip must show the figure worked out from the
        // items. In the last row that is 100 - 300 - 100 = -300.
        InsertPay(db, QStringLiteral("E1"), items, 0);
        QueryAllPay();
        PrintStandIns standIns;
        const QString text = PdfFile::Squeezed(SavePayslips(db, standIns, 0, 1));
        QVERIFY2(text.contains(QStringLiteral("实发工资：") + net), qPrintable(text));
    }

    void oneSlipPerRow_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QSizeF>("pageSize");
        // Seven slips fill neither three nor two to a page evenly, so the last page is partly
        // empty: 7 / 3 gives 3 pages and 7 / 2 gives 4.
        QTest::newRow("three to an A4 page") << 0 << 3 << QSizeF(210, 297);
        QTest::newRow("two to an A4 page") << 1 << 4 << QSizeF(210, 297);
        QTest::newRow("one to an A5 page") << 2 << 7 << QSizeF(210, 148);
    }
    void oneSlipPerRow()
    {
        QFETCH(int, layout);
        QFETCH(int, pages);
        QFETCH(QSizeF, pageSize);
        TestDatabase db;
        for (int i = 1; i <= 7; ++i)
            InsertPay(db, QStringLiteral("E%1").arg(i), Items5200, 5200);
        QueryAllPay();
        PrintStandIns standIns;
        const QString path = SavePayslips(db, standIns, layout, pages);
        QVERIFY(!path.isEmpty());

        QCOMPARE(PdfFile::Pages(path), pages);
        QCOMPARE(PdfFile::PageSizeMm(path), pageSize);
        const QString text = PdfFile::Squeezed(path);
        QCOMPARE(text.count(QStringLiteral("工资条")), 7);
        // Searching for E1 would also find E10, so the count of 1 holds only while the numbers
        // have a single digit.
        for (int i = 1; i <= 7; ++i)
            QCOMPARE(text.count(QStringLiteral("员工编号：E%1").arg(i)), 1);
    }

    void slipsOfTheRowsAsAtTheQuery()
    {
        TestDatabase db;
        InsertPay(db, QStringLiteral("E1"), Items5200, 5200);
        QueryAllPay();
        // Another desk stores a pay record after the query.
        InsertPay(db, QStringLiteral("E2"), Items5200, 5200);
        PrintStandIns standIns;
        // With one slip to a page, a second record would also make two pages and break the
        // expected message.
        const QString text = PdfFile::Squeezed(SavePayslips(db, standIns, 2, 1));
        QVERIFY(text.contains(QStringLiteral("员工编号：E1")));
        QVERIFY(!text.contains(QStringLiteral("员工编号：E2")));
    }

    void printedThroughThePreview()
    {
        TestDatabase db;
        for (int i = 1; i <= 4; ++i)
            InsertPay(db, QStringLiteral("E%1").arg(i), Items5200, 5200);
        QueryAllPay();
        PrintStandIns standIns;
        const QString path = QDir(db.folder()).filePath(QStringLiteral("printed.pdf"));
        standIns.printInto(path);
        // Layout 1 puts two slips on a page, so four records make the 2 pages expected below.
        standIns.choose(1);
        MessageScript script;
        PickFromGridMenu(PayGrid(), QStringLiteral("mnuPrintPayslips"));

        VERIFY_MESSAGES(script);
        QCOMPARE(standIns.choiceTitle(), QStringLiteral("打印工资条"));
        QCOMPARE(standIns.previewTitle(), QStringLiteral("打印工资条"));
        QCOMPARE(standIns.previewPages(), 2);
        QCOMPARE(PdfFile::Pages(path), 2);
        QCOMPARE(PdfFile::Squeezed(path).count(QStringLiteral("实发工资：5200")), 4);
    }

    void cancelledChoiceAsksNothingMore()
    {
        TestDatabase db;
        InsertPay(db, QStringLiteral("E1"), Items5200, 5200);
        QueryAllPay();
        PrintStandIns standIns;
        // -1 cancels the layout choice. Neither command may then ask for a file, open a preview or
        // show a message.
        standIns.choose(-1);
        bool asked = false;
        SetSaveFileResponder([&](const SaveFileRequest &) {
            asked = true;
            return QString();
        });
        MessageScript script;
        PickFromGridMenu(PayGrid(), QStringLiteral("mnuPayslipsPdf"));
        PickFromGridMenu(PayGrid(), QStringLiteral("mnuPrintPayslips"));
        VERIFY_MESSAGES(script);
        QVERIFY(!asked);
        QCOMPARE(standIns.previews(), 0);
    }

    void failureToldAndNoFileLeft()
    {
        TestDatabase db;
        InsertPay(db, QStringLiteral("E1"), Items5200, 5200);
        QueryAllPay();
        PrintStandIns standIns;
        // The folder "missing" is never created, so the file cannot be opened for writing.
        const QString path = QDir(db.folder()).filePath(QStringLiteral("missing/slips.pdf"));
        SetSaveFileResponder([&](const SaveFileRequest &) { return path; });
        MessageScript script;
        PickFromGridMenu(PayGrid(), QStringLiteral("mnuPayslipsPdf"));
        // The size is compared first because shown()[0] needs an entry. Only the start of the text
        // is checked, as the rest depends on the path and the system's error.
        QCOMPARE(script.shown().size(), 1);
        QVERIFY2(script.shown()[0].text.startsWith(QStringLiteral("导出未完成，没有留下文件。\r\n无法写入文件 ")),
                 qPrintable(script.shown()[0].text));
        QCOMPARE(script.shown()[0].icon, MessageIcon::Warning);
        QVERIFY(!QFile::exists(path));
    }

    void emptyResultPrintsNothing()
    {
        TestDatabase db;
        QueryAllPay();
        PrintStandIns standIns;
        MessageScript script;
        // With no rows in the grid, the operator gets this message in place of a preview.
        script.expect(QStringLiteral("没有可打印的记录。"), QStringLiteral("打印"), MessageIcon::Information);
        PickFromGridMenu(PayGrid(), QStringLiteral("mnuPrintPayslips"));
        VERIFY_MESSAGES(script);
        QCOMPARE(standIns.previews(), 0);
    }
};

KELVANE_TEST(TestPayslips)
#include "tst_Payslips.moc"
