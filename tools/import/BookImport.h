#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class Connection;

// What an import found and did, for the operator.
struct ImportReport {
    struct Count {
        QString table;
        qint64 read = 0;
        qint64 written = 0;
    };
    struct Rejected {
        QString table;
        QString key;    // the row's place in the source, with its code or name
        QString reason;
    };
    // What refuses the source as a whole (a missing table, a column of the
    // wrong kind, pages that cannot be read): nothing is written.
    QStringList problems;
    // What the source holds that the book does not use, left as it was.
    QStringList leftAlone;
    std::vector<Count> counts;
    std::vector<Rejected> rejected;
    // Whether the rows were committed to the book.
    bool written = false;
};

struct ImportOptions {
    // Writes the rows the book can take, leaving out the rejected ones;
    // otherwise one rejected row keeps the whole source out.
    bool skipBadRows = false;
    // Told the rows read so far of the table being read, every few thousand
    // rows; answering false cancels the import (ImportFailure), nothing
    // written.
    std::function<bool(const QString &table, qint64 rowsRead)> progress;
};

// Reads a Jet 4 book of the older program into `to`, an empty new book: the
// book's tables made, then every row in the Jet book's order, checked by the
// book's rules, all in one transaction with the planner's statistics; whole
// or nothing. Tables of the book that older books do not have are made empty
// when the Jet book lacks them. Throws ImportFailure when the Jet file
// cannot be read at all, DbError when the book refuses the writing.
ImportReport ImportJetBook(const QString &source, Connection &to, const ImportOptions &options);

// Adds the rows of a CSV file (the program's own export of a grid, headed by
// column names) to one table of an existing book, in one transaction, with
// the same checks; columns the file lacks are left empty. Throws as above.
ImportReport ImportCsv(const QString &source, const QString &table, Connection &to, const ImportOptions &options);
