/*
 * Times operations on the steady clock, reduces repeated runs to medians and prints the figures.
 * Both comparing functions follow one pattern: in each repetition the setup runs, then each side
 * runs once and its time joins that side's list, which Median turns into one number at the end.
 * The remaining functions read memory figures from the system and the row count from the command
 * line.
 */
#include "Measure.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

// Takes a copy because it sorts. 3, 1, 2 give 2; 4, 1, 3, 2 give the mean of 2 and 3, 2.5. An
// empty list has no middle, so callers need at least one repetition.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace

double MillisecondsOf(const std::function<void()> &operation)
{
    const auto start = std::chrono::steady_clock::now();
    operation();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(end - start).count();
}

Comparison Compare(int repetitions, const std::function<void()> &kelvane, const std::function<void()> &raw,
                   const std::function<void()> &beforeEach)
{
    std::vector<double> kelvaneTimes;
    std::vector<double> rawTimes;
    for (int i = 0; i < repetitions; ++i) {
        if (beforeEach)
            beforeEach();
        kelvaneTimes.push_back(MillisecondsOf(kelvane));
        rawTimes.push_back(MillisecondsOf(raw));
    }
    return {Median(kelvaneTimes), Median(rawTimes)};
}

std::vector<double> CompareSides(int repetitions, const std::vector<std::function<void()>> &sides,
                                 const std::function<void()> &beforeEach, const std::function<void()> &between)
{
    std::vector<std::vector<double>> times(sides.size());
    for (int i = 0; i < repetitions; ++i) {
        if (beforeEach)
            beforeEach();
        for (std::size_t side = 0; side < sides.size(); ++side) {
            times[side].push_back(MillisecondsOf(sides[side]));
            // Falls after the first side's clock has stopped and before the second's starts, so
            // its cost is in neither time.
            if (side == 0 && between)
                between();
        }
    }
    std::vector<double> medians;
    for (const std::vector<double> &side : times)
        medians.push_back(Median(side));
    return medians;
}

QString DurationText(double ms)
{
    // 0.0083 is below 1 but not below 0.001, so it prints as 8.3 µs; 0.000021 falls through to 21
    // ns.
    if (ms >= 1)
        return QString::number(ms, 'f', 1) + QStringLiteral(" ms");
    if (ms >= 0.001)
        return QString::number(ms * 1000, 'f', 1) + QStringLiteral(" µs");
    return QString::number(ms * 1e6, 'f', 0) + QStringLiteral(" ns");
}

void PrintLine(const QString &line)
{
    std::printf("%s\n", line.toUtf8().constData());
    // Shows the line at once even when stdout is a pipe or a file, where output is otherwise held
    // back.
    std::fflush(stdout);
}

void PrintComparison(const QString &label, const Comparison &comparison)
{
    const QString ratio = comparison.rawMs > 0 ? QString::number(comparison.kelvaneMs / comparison.rawMs, 'g', 3)
                                               : QStringLiteral("n/a");
    PrintLine(QStringLiteral("%1: kelvane %2, raw sqlite3 %3, ratio %4")
                  .arg(label, DurationText(comparison.kelvaneMs), DurationText(comparison.rawMs), ratio));
}

double PeakMemoryMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024; // Linux reports kilobytes
}

int RowCountArgument(int argc, char *argv[], int defaultRows)
{
    if (argc < 2)
        return defaultRows;
    bool ok = false;
    const int rows = QString::fromLocal8Bit(argv[1]).toInt(&ok);
    // toInt clears ok for text such as "12x" and for numbers too large for an int.
    if (argc > 2 || !ok || rows <= 0) {
        std::fprintf(stderr, "usage: %s [rows]   (default %d)\n", argv[0], defaultRows);
        std::exit(1);
    }
    return rows;
}

double ResidentMb()
{
    long pages = 0, resident = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        // The second field is the resident size in pages. If the file cannot be opened or read,
        // the result is 0 MB.
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}
