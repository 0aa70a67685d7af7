#pragma once

#include <QString>
#include <functional>
#include <vector>

// One operation timed beside the raw sqlite3 C API doing the same reads or
// writes: both run in turn, once per repetition, and each side's median is
// kept, so a slow moment of the machine falls on both alike. `beforeEach`,
// untimed, sets up each repetition.
struct Comparison {
    double kelvaneMs = 0;
    double rawMs = 0;
};
Comparison Compare(int repetitions, const std::function<void()> &kelvane, const std::function<void()> &raw,
                   const std::function<void()> &beforeEach = {});

// Any number of sides timed in turn within each repetition, as Compare
// does for two; `between`, untimed, runs after the first side.
std::vector<double> CompareSides(int repetitions, const std::vector<std::function<void()>> &sides,
                                 const std::function<void()> &beforeEach = {},
                                 const std::function<void()> &between = {});

// "label: kelvane 41.2 ms, raw sqlite3 38.0 ms, ratio 1.08"
void PrintComparison(const QString &label, const Comparison &comparison);
void PrintLine(const QString &line);

double MillisecondsOf(const std::function<void()> &operation);
// "41.2 ms", "8.3 µs", "21 ns"
QString DurationText(double ms);
// The process's peak resident memory so far (getrusage ru_maxrss), in MB.
double PeakMemoryMb();
// The process's resident size now (/proc/self/statm), in MB.
double ResidentMb();

// The optional row-count argument of a bench: argv[1] if it is a positive
// whole number, else the default. Exits with a usage line on anything else.
int RowCountArgument(int argc, char *argv[], int defaultRows);
