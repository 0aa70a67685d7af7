#pragma once

#include <QStringList>
#include <vector>

class GridSource;

// The rows of a grid source as a print job reads them: mostly in order, a
// chunk at a time, as the grid shows their texts.
class SourceRows {
public:
    explicit SourceRows(GridSource &source);

    int count() const;
    // The position of the column of that name, or -1.
    int column(const QString &name) const;
    const QString &heading(int column) const;
    int columnCount() const;
    // Throws DbError when the read fails.
    const QStringList &row(int index);

private:
    static constexpr int ChunkRows = 256;
    GridSource &source_;
    int first_ = 0;
    std::vector<QStringList> chunk_;
};
