// The child the racing-starts test runs two at a time: takes the day's copy
// of a book file as the program's start does, and prints "taken" or "left".
//   daily_copier BOOK FOLDER yyyy-MM-dd
// A failure prints the engine's text and ends with status 1.

#include "platform/DbError.h"
#include "shell/DailyBackup.h"

#include <QCoreApplication>
#include <QDate>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return 2;
    try {
        const bool taken = DailyBackup::Take(args[1], args[2], QDate::fromString(args[3], Qt::ISODate));
        std::printf("%s\n", taken ? "taken" : "left");
    } catch (const DbError &error) {
        std::fprintf(stderr, "%s (%d)\n", qPrintable(error.text()), error.number());
        return 1;
    }
    return 0;
}
