#pragma once

#include "screens/PrintDocument.h"
#include "screens/SourceRows.h"

#include <QList>

class GridSource;

// One payslip for each pay record a grid shows: the office's name, the
// employee's code, name and department, the pay date, the eight pay items
// and the net pay, captioned as the pay windows caption them. Slips stand
// two or three to an A4 page with cut lines between them, or one to an A5
// page.
class PayslipDocument : public PrintDocument {
public:
    enum class Layout { ThreeToA4, TwoToA4, OneToA5 };

    // `company` empty: the slips carry no office name.
    PayslipDocument(GridSource &source, Layout layout, const QString &company);

    QPageLayout pageLayout() const override;
    int layOut(const QSizeF &area) override;
    void paintPage(QPainter &painter, int page) override;

    int slipsPerPage() const;

private:
    void paintSlip(QPainter &painter, const QRectF &slot, const QStringList &row) const;

    SourceRows rows_;
    Layout layout_;
    QString title_;
    QList<int> itemColumns_;
    int code_, name_, department_, date_;
    QSizeF area_;
    int pages_ = 1;
};
