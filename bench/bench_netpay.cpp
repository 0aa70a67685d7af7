// The net-pay rule as it runs on every keystroke in a pay item box: eight
// conversions, seven additions or subtractions and one formatting. Set beside
// the cheapest database read the windows make, one prepared rowid lookup of a
// pay row through the raw sqlite3 C API, to show what "no database access"
// buys per keystroke.

#include "BookGenerator.h"
#include "Measure.h"
#include "RawDatabase.h"
#include "payroll/NetPay.h"

#include <chrono>
#include <sqlite3.h>

namespace {

constexpr int Calls = 200000;

volatile unsigned long long Sink;

// Nanoseconds per call of the operation, the median of five runs of `Calls`.
double NanosecondsPerCall(const std::function<void(int)> &operation)
{
    const Comparison timed = Compare(
        5, [&] { for (int i = 0; i < Calls; ++i) operation(i); }, [] {});
    return timed.kelvaneMs * 1e6 / Calls;
}

} // namespace

int main()
{
    // Items as an operator types them, the last one growing by a digit.
    PayItemTexts items{QStringLiteral("3000"), QStringLiteral("500"), QStringLiteral("200"),
                       QStringLiteral("800"),  QStringLiteral("1000.5"), QStringLiteral("0"),
                       QStringLiteral("240"),  QStringLiteral("60")};
    const QStringList typed{QStringLiteral("6"), QStringLiteral("60"), QStringLiteral("60.2"),
                            QStringLiteral("60.25")};
    const double netPay = NanosecondsPerCall([&](int i) {
        items[7] = typed[i % typed.size()];
        Sink = Sink + ComputeNetPay(items).size();
    });
    const double leading = NanosecondsPerCall([&](int i) {
        Sink = Sink + static_cast<unsigned long long>(LeadingNumber(typed[i % typed.size()]));
    });
    const double text = NanosecondsPerCall([&](int i) { Sink = Sink + NumberText(5200.25 + i).size(); });

    const BookGenerator book;
    RawDatabase raw(book.databasePath());
    raw.execute("INSERT INTO 员工工资 VALUES ('YG000001', '名', '部', 3000, 500, 200, 800, 1000.5, 0, 240, 60, "
                "5200.5, '2004-12-06')");
    RawStatement read(raw.handle(), "SELECT * FROM 员工工资 WHERE rowid = ?");
    const double rawRead = NanosecondsPerCall([&](int) {
        read.bindInt64(1, 1);
        read.step();
        Sink = Sink + TouchColumns(read.handle());
        read.reset();
    });

    PrintLine(QStringLiteral("ComputeNetPay per keystroke: %1 ns; beside it raw sqlite3 one prepared row read: %2 ns, "
                             "ratio %3")
                  .arg(netPay, 0, 'f', 0)
                  .arg(rawRead, 0, 'f', 0)
                  .arg(netPay / rawRead, 0, 'g', 3));
    PrintLine(QStringLiteral("LeadingNumber of one item: %1 ns").arg(leading, 0, 'f', 0));
    PrintLine(QStringLiteral("NumberText of one sum: %1 ns").arg(text, 0, 'f', 0));
    return 0;
}
