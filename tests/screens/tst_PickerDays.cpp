/*
 * Checks that the date and time pickers show a stored day or time and give it back unchanged
 * whatever zone the desk is set to. Each data slot crosses its days or times with four zones; the
 * test then sets the zone, builds a picker on a bare form, shows or clears it and reads it with
 * FieldValue. The zone is the process-wide TZ variable, so it is set before the picker is made and
 * put back when the row ends. One test also replaces the platform's clock, which cleanup undoes
 * after each row.
 */
#include "TestRegistry.h"

#include "platform/Platform.h"
#include "screens/Fields.h"

#include <QDateTimeEdit>
#include <QTest>
#include <ctime>

namespace {

// Runs the rest of a test in another time zone, as a desk set to it would.
class InZone {
public:
    explicit InZone(const QByteArray &zone) : before_(qgetenv("TZ")), had_(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        // The C library holds on to the zone it last read; tzset makes it read TZ again.
        tzset();
    }
    ~InZone()
    {
        if (had_)
            qputenv("TZ", before_);
        else
            qunsetenv("TZ");
        tzset();
    }
    InZone(const InZone &) = delete;
    InZone &operator=(const InZone &) = delete;

private:
    QByteArray before_;
    // qgetenv returns an empty array both for an unset TZ and for one set to nothing, so this flag
    // tells the destructor whether to restore or to unset.
    bool had_;
};

// The day fills the first ten characters and the time starts at index 11, which the tests rely on
// when they cut with left(10) and mid(11).
const QString DateTimeForm = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Brings a field's value to its stored form whether it comes as a date, a date with time or text,
// so an edited picker can be compared with the stored string.
QString StoredText(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(Qt::ISODate);
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(DateTimeForm);
    return value.toString();
}

void AddZones(const char *what, const QString &stored)
{
    for (const char *zone : {"Asia/Shanghai", "America/Los_Angeles", "Pacific/Tongatapu", "UTC"})
        QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(what), QLatin1String(zone))))
            << QByteArray(zone) << stored;
}

} // namespace

class TestPickerDays : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { SetPlatformStandIns({}); }

    void storedDayShownAndKept_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("stored");
        AddZones("an ordinary day", QStringLiteral("2006-01-31"));
        AddZones("the first day of a year", QStringLiteral("2027-01-01"));
        AddZones("the last day of a year", QStringLiteral("2026-12-31"));
        AddZones("a leap day", QStringLiteral("2028-02-29"));
        AddZones("the day clocks go forward in Los Angeles", QStringLiteral("2026-03-08"));
        AddZones("the day clocks go back in Los Angeles", QStringLiteral("2026-11-01"));
    }
    void storedDayShownAndKept()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, stored);
        InZone in(zone);
        QWidget form;
        QDateTimeEdit *picker = NewDatePicker(&form, QStringLiteral("DTPDate"));
        ShowValue(picker, stored);
        QCOMPARE(picker->text(), stored);
        // An untouched picker has to give back a string: a QVariant holding a QDate does not equal
        // one holding text.
        QCOMPARE(FieldValue(picker), QVariant(stored));
    }

    void chosenDayStored_data() { storedDayShownAndKept_data(); }
    void chosenDayStored()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, stored);
        InZone in(zone);
        QWidget form;
        QDateTimeEdit *picker = NewDatePicker(&form, QStringLiteral("DTPDate"));
        ShowValue(picker, QStringLiteral("2000-06-15"));
        picker->setFocus();
        // The day is stepped within its month, as the arrow keys do.
        const QDate day = QDate::fromString(stored, Qt::ISODate);
        // Stepping the day section does not carry into another month, so the first of a month is
        // reached from above: 2027-01-01 starts at 2027-01-02 and takes Key_Down, while 2026-12-31
        // starts at the 30th and takes Key_Up.
        const bool fromBelow = day.day() > 1;
        picker->setDate(day.addDays(fromBelow ? -1 : 1));
        picker->setCurrentSection(QDateTimeEdit::DaySection);
        QTest::keyClick(picker, fromBelow ? Qt::Key_Up : Qt::Key_Down);
        QCOMPARE(StoredText(FieldValue(picker)), stored);
    }

    // Local day and UTC day differ here in some zones: 2027-01-01 00:05 in Shanghai is still
    // 2026-12-31 in UTC, and 2026-12-31 23:55 in Los Angeles is already 2027-01-01.
    void todayIsTheLocalDay_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("stored");
        AddZones("just after midnight", QStringLiteral("2027-01-01 00:05:00"));
        AddZones("just before midnight", QStringLiteral("2026-12-31 23:55:00"));
    }
    void todayIsTheLocalDay()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, stored);
        InZone in(zone);
        const QDateTime now = QDateTime::fromString(stored, DateTimeForm);
        SetPlatformStandIns({nullptr, [now] { return now; }, nullptr});
        QWidget form;
        QDateTimeEdit *day = NewDatePicker(&form, QStringLiteral("DTPDate"));
        QDateTimeEdit *time = NewTimePicker(&form, QStringLiteral("DTPForTime"));
        ClearValue(day);
        ClearValue(time);
        QCOMPARE(day->text(), stored.left(10));
        QCOMPARE(StoredText(FieldValue(day)), stored.left(10));
        QCOMPARE(StoredText(FieldValue(time)), stored.left(10) + QStringLiteral(" 00:00:00"));
    }

    void timeOfDayKept_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("stored");
        AddZones("a morning", QStringLiteral("2006-05-10 08:30:00"));
        AddZones("just after midnight", QStringLiteral("2027-01-01 00:00:01"));
        AddZones("an hour that Los Angeles skips", QStringLiteral("2026-03-08 02:30:00"));
        AddZones("an hour that Los Angeles has twice", QStringLiteral("2026-11-01 01:30:00"));
    }
    void timeOfDayKept()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, stored);
        InZone in(zone);
        QWidget form;
        QDateTimeEdit *picker = NewTimePicker(&form, QStringLiteral("DTPForTime"));
        ShowValue(picker, stored);
        QCOMPARE(picker->text(), stored.mid(11));
        QCOMPARE(FieldValue(picker), QVariant(stored));
        picker->setFocus();
        picker->setCurrentSection(QDateTimeEdit::SecondSection);
        // Up and Down cancel out, so the picker has been edited yet must still give the same
        // second.
        QTest::keyClick(picker, Qt::Key_Up);
        QTest::keyClick(picker, Qt::Key_Down);
        QCOMPARE(StoredText(FieldValue(picker)), stored);
    }
};

KELVANE_TEST(TestPickerDays)
#include "tst_PickerDays.moc"
