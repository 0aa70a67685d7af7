/*
 * Both payslip commands run through one path, RunWithSlips: it stops when the grid has no rows,
 * asks for a layout, builds the document and passes it to a callback. The callback is the only
 * difference between them, one opening the preview and the other saving a PDF.
 */
#include "payroll/PayslipCommands.h"

#include "book/BookPlace.h"
#include "payroll/PayslipDocument.h"
#include "screens/GridExport.h"
#include "screens/GridSource.h"
#include "screens/PrintCommands.h"
#include "toolkit/ChoiceBox.h"

#include <functional>
#include <optional>

namespace PayslipCommands {

namespace {


// The layout the operator chooses; none when cancelled.
std::optional<PayslipDocument::Layout> ChooseLayout(const QString &title)
{
    // The index of the chosen line is cast straight to Layout, so these texts must stand in the
    // enumerators' order: the second line, index 1, becomes TwoToA4.
    const int chosen = ChooseOne({title, QStringLiteral("工资条的版式："),
                                  {QStringLiteral("A4 纸，每页三张（带裁切线）"), QStringLiteral("A4 纸，每页两张（带裁切线）"),
                                   QStringLiteral("A5 纸，每页一张")},
                                  0});
    if (chosen < 0)
        return std::nullopt;
    return static_cast<PayslipDocument::Layout>(chosen);
}

// The slips of the rows shown, laid out as the operator chooses, handed to
// either way out: the printer's preview or a PDF.
void RunWithSlips(GridSource &source, const QString &title, const std::function<void(PayslipDocument &)> &use)
{
    if (!PrintCommands::HasRows(source))
        return;
    const auto layout = ChooseLayout(title);
    if (!layout)
        return;
    // The document lives on this stack frame, so `use` must be done with it when it returns and
    // must not keep the reference.
    PayslipDocument document(source, *layout, ModMain::CompanyName());
    use(document);
}

void RunPrint(QWidget *grid, GridSource &source)
{
    const QString title = QStringLiteral("打印工资条");
    RunWithSlips(source, title, [&](PayslipDocument &document) { PrintCommands::Preview(grid, document, title); });
}

void RunSavePdf(QWidget *grid, GridSource &source)
{
    const QString title = QStringLiteral("工资条导出为 PDF");
    RunWithSlips(source, title, [&](PayslipDocument &document) {
        PrintCommands::SavePdf(grid, document, title, GridExport::GridCaption(grid) + QStringLiteral("-工资条"));
    });
}

} // namespace

GridCommand Print()
{
    return {QStringLiteral("mnuPrintPayslips"), QStringLiteral("打印工资条…"), RunPrint};
}

GridCommand SavePdf()
{
    return {QStringLiteral("mnuPayslipsPdf"), QStringLiteral("工资条导出为 PDF…"), RunSavePdf};
}

} // namespace PayslipCommands
