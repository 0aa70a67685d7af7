// Exporting the attendance table as a grid shows it, to Excel and to CSV,
// beside the raw sqlite3 C API reading the same rows and the same writer
// (libxlsxwriter in constant-memory mode; plain buffered writes for CSV)
// writing them. The files go to the book's temporary folder. Then the
// grid's own command, as the operator starts it from the menu, with a 1 ms
// heartbeat on the window's thread: the longest time it went unserved.

#include "BookGenerator.h"
#include "Measure.h"
#include "RawDatabase.h"
#include "platform/Connection.h"
#include "screens/GridExport.h"
#include "screens/GridSource.h"
#include "screens/RecordGrid.h"
#include "toolkit/FileChooser.h"
#include "toolkit/MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>
#include <QEventLoop>
#include <algorithm>
#include <atomic>
#include <thread>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>
#include <string>
#include <unistd.h>
#include <xlsxwriter.h>

namespace {

const QString Table = QStringLiteral("考勤信息");
// The attendance table's date columns (start and end day) and date-time
// columns (start and end time of day).
bool IsDate(int column)
{
    return column == 9 || column == 10;
}
bool IsDateTime(int column)
{
    return column == 11 || column == 12;
}

void RawExcel(sqlite3 *db, const QString &path)
{
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.use_zip64 = LXW_TRUE;
    const QByteArray name = QFile::encodeName(path);
    lxw_workbook *book = workbook_new_opt(name.constData(), &options);
    lxw_worksheet *sheet = workbook_add_worksheet(book, "raw");
    lxw_format *date = workbook_add_format(book);
    format_set_num_format(date, "yyyy-mm-dd");
    lxw_format *dateTime = workbook_add_format(book);
    format_set_num_format(dateTime, "yyyy-mm-dd hh:mm:ss");
    RawStatement select(db, "SELECT * FROM 考勤信息");
    const int columns = sqlite3_column_count(select.handle());
    const auto headed = [&](lxw_worksheet *next) {
        for (int c = 0; c < columns; ++c)
            worksheet_write_string(next, 0, lxw_col_t(c), sqlite3_column_name(select.handle(), c), nullptr);
        return next;
    };
    headed(sheet);
    // Rows beyond a sheet's room go on to a second sheet, as the program's
    // do: the library refuses them on the first, which would leave the raw
    // side a smaller file to compress.
    lxw_row_t row = 1;
    int sheets = 1;
    while (select.step()) {
        if (row == LXW_ROW_MAX) {
            sheet = headed(workbook_add_worksheet(book, ("raw " + std::to_string(++sheets)).c_str()));
            row = 1;
        }
        for (int c = 0; c < columns; ++c) {
            sqlite3_stmt *s = select.handle();
            if (sqlite3_column_type(s, c) == SQLITE_FLOAT) {
                worksheet_write_number(sheet, row, lxw_col_t(c), sqlite3_column_double(s, c), nullptr);
                continue;
            }
            const char *text = reinterpret_cast<const char *>(sqlite3_column_text(s, c));
            if (!text || !*text)
                continue;
            lxw_datetime moment{};
            if ((IsDate(c) && std::sscanf(text, "%d-%d-%d", &moment.year, &moment.month, &moment.day) == 3)
                || (IsDateTime(c) && std::sscanf(text, "%d-%d-%d %d:%d:%lf", &moment.year, &moment.month, &moment.day,
                                                 &moment.hour, &moment.min, &moment.sec) == 6))
                worksheet_write_datetime(sheet, row, lxw_col_t(c), &moment, IsDate(c) ? date : dateTime);
            else
                worksheet_write_string(sheet, row, lxw_col_t(c), text, nullptr);
        }
        ++row;
    }
    workbook_close(book);
}

void RawCsv(sqlite3 *db, const QString &path)
{
    FILE *file = std::fopen(QFile::encodeName(path).constData(), "wb");
    std::fputs("\xEF\xBB\xBF", file);
    RawStatement select(db, "SELECT * FROM 考勤信息");
    const int columns = sqlite3_column_count(select.handle());
    for (int c = 0; c < columns; ++c)
        std::fprintf(file, "%s%s", c ? "," : "", sqlite3_column_name(select.handle(), c));
    std::fputs("\r\n", file);
    while (select.step()) {
        for (int c = 0; c < columns; ++c) {
            const char *text = reinterpret_cast<const char *>(sqlite3_column_text(select.handle(), c));
            if (c)
                std::fputc(',', file);
            if (!text)
                continue;
            if (std::strpbrk(text, ",\"\r\n")) {
                std::fputc('"', file);
                for (const char *p = text; *p; ++p) {
                    if (*p == '"')
                        std::fputc('"', file);
                    std::fputc(*p, file);
                }
                std::fputc('"', file);
            } else {
                std::fputs(text, file);
            }
        }
        std::fputs("\r\n", file);
    }
    std::fclose(file);
}

// The grid's menu command, timed, with the longest gap of a 1 ms heartbeat
// on the window's thread while it ran.
struct Felt {
    double ms = 0;
    double longestGapMs = 0;
    double longestEndedAtMs = 0; // when the longest gap ended, from the command's start
};

Felt MenuExport(QWidget *grid, GridSource &source, GridExport::Format format)
{
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    qint64 longestEnded = 0;
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    heartbeat.setInterval(1);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (now - last > longest) {
            longest = now - last;
            longestEnded = now;
        }
        last = now;
    });
    clock.start();
    heartbeat.start();
    GridExport::Export(grid, &source, source.table(), format);
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    heartbeat.stop();
    // The message at the end waits for the operator: not part of the gap.
    return {ms, double(longest) / 1e6, double(longestEnded) / 1e6};
}

// The same heartbeat while the window's thread has nothing to do, alone or
// while another thread keeps a core busy as the export's thread does: what
// this machine gives at best.
double FloorGapMs(int ms, bool otherThreadBusy)
{
    std::atomic<bool> stop{!otherThreadBusy};
    std::thread busy([&stop] {
        volatile double x = 1;
        while (!stop)
            x = x * 1.0000001 + 1e-9;
    });
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    heartbeat.setInterval(1);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    clock.start();
    heartbeat.start();
    loop.exec();
    stop = true;
    busy.join();
    return double(longest) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = RowCountArgument(argc, argv, 1200000);

    BookGenerator book;
    PrintLine(QStringLiteral("generate book (%1 attendance rows): %2")
                  .arg(rows)
                  .arg(DurationText(MillisecondsOf([&] { book.addAttendance(rows); }))));
    Connection connection;
    connection.open(book.databasePath());
    RawDatabase raw(book.databasePath());
    const QString folder = book.folder();
    const QString ours = QDir(folder).filePath(QStringLiteral("kelvane"));
    const QString theirs = QDir(folder).filePath(QStringLiteral("raw"));

    auto source = GridSource::Table(connection, Table);
    source->refresh();
    const double residentBefore = ResidentMb();
    double residentPeak = residentBefore;
    ExportOptions options;
    options.sheetName = QStringLiteral("考勤信息");
    options.progress = [&](qint64, qint64) {
        residentPeak = std::max(residentPeak, ResidentMb());
        return true;
    };

    for (const bool excel : {true, false}) {
        const QString suffix = excel ? QStringLiteral(".xlsx") : QStringLiteral(".csv");
        const Comparison comparison = Compare(
            3,
            [&] {
                const auto table = GridExport::TableOf(*source);
                if (ExportToFile(*table, excel ? ExportFormat::Excel : ExportFormat::Csv, ours + suffix, options).status
                    != ExportOutcome::Status::Written) {
                    std::fprintf(stderr, "export failed\n");
                    std::exit(1);
                }
            },
            [&] { excel ? RawExcel(raw.handle(), theirs + suffix) : RawCsv(raw.handle(), theirs + suffix); });
        PrintComparison(QStringLiteral("export %1 rows to %2 (%3 MB file) vs raw read + the same writer")
                            .arg(rows)
                            .arg(excel ? QStringLiteral("Excel") : QStringLiteral("CSV"))
                            .arg(double(QFileInfo(ours + suffix).size()) / (1024 * 1024), 0, 'f', 1),
                        comparison);
    }
    PrintLine(QStringLiteral("resident memory: %1 MB before the exports, at most %2 MB while they ran")
                  .arg(residentBefore, 0, 'f', 1)
                  .arg(residentPeak, 0, 'f', 1));

    QWidget window;
    window.setWindowTitle(QStringLiteral("考勤信息"));
    window.resize(800, 600);
    auto *grid = new RecordGrid(&window);
    grid->resize(800, 600);
    window.show();
    grid->setSource(GridSource::Table(connection, Table));
    grid->grab();
    QString target;
    SetSaveFileResponder([&](const SaveFileRequest &) { return target; });
    // The box at the end is answered at once; the heartbeat stops before it.
    SetMessageResponder([](const MessageRequest &) { return MessageAnswer::Ok; });
    for (const bool excel : {true, false}) {
        target = ours + (excel ? QStringLiteral("-menu.xlsx") : QStringLiteral("-menu.csv"));
        std::vector<double> times, gaps;
        QStringList each;
        for (int i = 0; i < 3; ++i) {
            // The bench's own source: the grid goes on showing its own.
            const Felt felt = MenuExport(grid, *source, excel ? GridExport::Format::Excel : GridExport::Format::Csv);
            times.push_back(felt.ms);
            gaps.push_back(felt.longestGapMs);
            each << QStringLiteral("%1 ending at %2 of %3")
                        .arg(DurationText(felt.longestGapMs), DurationText(felt.longestEndedAtMs), DurationText(felt.ms));
        }
        std::sort(times.begin(), times.end());
        std::sort(gaps.begin(), gaps.end());
        PrintLine(QStringLiteral("the grid's menu command, %1 rows to %2, on its own thread: %3, longest gap of the "
                                 "window's 1 ms heartbeat %4 (median of 3; worst %5)")
                      .arg(rows)
                      .arg(excel ? QStringLiteral("Excel") : QStringLiteral("CSV"))
                      .arg(DurationText(times[1]))
                      .arg(DurationText(gaps[1]))
                      .arg(DurationText(gaps[2])));
        PrintLine(QStringLiteral("  each run's longest gap: %1").arg(each.join(QStringLiteral("; "))));
        PrintLine(QStringLiteral("  the same heartbeat as long, nothing to do: longest gap %1 alone, %2 with another "
                                 "thread busy")
                      .arg(DurationText(FloorGapMs(int(times[1]), false)))
                      .arg(DurationText(FloorGapMs(int(times[1]), true))));
    }
    return 0;
}
