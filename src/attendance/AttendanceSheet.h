#pragma once

#include "screens/GridCommand.h"
#include "screens/PrintDocument.h"
#include "screens/PrintTable.h"
#include "screens/SourceRows.h"

#include <QList>

class GridSource;

// The attendance rows a grid shows as a monthly sheet on A4 landscape pages:
// one line per row with the attendance counts, headed by the year, the month
// and the department where every row shares them (as when the query asks
// for one month), page numbers and the day it was printed at the foot.
class AttendanceSheet : public PrintDocument {
public:
    // `company` empty: the sheet carries no office name.
    AttendanceSheet(GridSource &source, const QString &company);

    QPageLayout pageLayout() const override;
    int preparationSteps() const override;
    void prepare(int step) override;
    int layOut(const QSizeF &area) override;
    void paintPage(QPainter &painter, int page) override;

    // The heading's year, month and department line, once prepared.
    QString heading() const;

private:
    struct Shared {
        int column = -1;
        QString caption;
        QString value;
        bool shared = true;
    };
    static constexpr int StepRows = 1024;

    SourceRows rows_;
    QString title_;
    QList<Shared> shared_; // year, month, department
    bool prepared_ = false;
    QList<int> columns_;
    PrintTable table_;
    QSizeF area_;
    int rowsPerPage_ = 1;
    int pages_ = 1;
};

// The attendance query's commands for its grid: "打印考勤表…" (the print
// preview first) and "考勤表导出为 PDF…".
namespace AttendanceSheetCommands {

GridCommand Print();
GridCommand SavePdf();

} // namespace AttendanceSheetCommands
