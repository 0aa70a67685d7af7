#pragma once

#include <QFont>
#include <QHeaderView>
#include <QSize>
#include <QStringList>
#include <vector>

// A grid's header that measures its sections' texts only when they changed.
// Every new result resets the grid's model, and the header then measures
// the texts of up to 200 sections again for its size (each text shaped by
// the style), although the columns' names and the rows' numbers are mostly
// the ones of the last result: that measuring took longer than the query
// of a single row. The size is measured again whenever what it is measured
// from differs.
class GridHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit GridHeader(Qt::Orientation orientation, QWidget *parent = nullptr);

    QSize sizeHint() const override;

private:
    // What the header's size is measured from: the sections it measures
    // with their texts (the model gives a header nothing else), and what
    // changes the size of every section.
    struct Measured {
        std::vector<int> sections;
        QStringList texts;
        QFont font;
        const QStyle *style = nullptr;
        bool sortIndicatorShown = false;
        bool operator==(const Measured &) const = default;
    };
    Measured measuredNow() const;

    mutable Measured measured_;
    mutable QSize size_;
};
