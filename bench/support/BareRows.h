#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

class RawStatement;
struct pg_result;

// The least a Qt program must hold to show rows read raw: the texts of the
// rows read, every column, under the columns' names, and the count as its
// row count (rows beyond those read show empty). Nothing is kept between
// one take and the next.
class BareRows : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The model reset to the count and the rows the statement steps through.
    void take(long long count, RawStatement &rows);
    // The same for the rows of a server's result.
    void take(long long count, const pg_result *rows);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    int count_ = 0;
    QStringList names_;
    std::vector<QStringList> rows_;
};
