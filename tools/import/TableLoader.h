#pragma once

#include "BookImport.h"
#include "platform/TableDeclaration.h"

#include <QHash>
#include <QVariantList>
#include <memory>
#include <vector>

class Connection;
class RowWriter;
class Statement;

// Checks one table's rows by the book's rules (required columns, unique
// values, within the source and, for rows added to a book, against it) and
// hands the ones it takes to a writer, many rows to a statement, in the
// caller's transaction. While nothing is to be written (a row was rejected
// and bad rows are not skipped) it goes on checking, so that every rejected
// row is reported.
class TableLoader {
public:
    TableLoader(Connection &to, const TableSpec &table, bool addsToBook, const ImportOptions &options,
                ImportReport &report);
    ~TableLoader();
    TableLoader(const TableLoader &) = delete;
    TableLoader &operator=(const TableLoader &) = delete;

    // One source row: its place (its row in a Jet table, its line in a
    // file), its values for the declared columns, or why it could not be
    // read. Throws ImportFailure when the progress cancels the import.
    void take(qint64 place, const QVariantList &values, QString fault);
    // Writes what is left; the table's rows read and written.
    ImportReport::Count finish();

private:
    // The values seen are kept as 64-bit hashes with the place of their row,
    // some 40 bytes a row of a table with a unique column, not the texts.
    struct Unique {
        int position;
        QHash<quint64, qint64> seen;
        std::shared_ptr<Statement> inBook;
    };

    bool writing() const;
    QString keyOf(qint64 place, const QVariantList &values) const;
    QString brokenRule(qint64 place, const QVariantList &values);

    const TableSpec &table_;
    const ImportOptions &options_;
    ImportReport &report_;
    std::unique_ptr<RowWriter> writer_;
    ImportReport::Count count_;
    std::vector<Unique> uniques_;
};
