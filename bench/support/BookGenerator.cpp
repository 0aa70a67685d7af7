/*
 * Writes a temporary SQLite book of varied but repeatable rows. Each row function works out its
 * fields from the row number alone, through Mix and a salt per field, so tables can agree about a
 * person without sharing any state. The constructor makes the folder, the file and the schema;
 * after that the add methods hand a row function to fill, which numbers new rows on from those
 * already in the table. Changing a salt, a list or its order changes the generated book.
 */
#include "BookGenerator.h"

#include "RawDatabase.h"
#include "book/Schema.h"
#include "platform/Connection.h"

#include <QDir>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>

namespace {

// A fixed scramble of (row, column): values look varied but every run
// writes the same book.
unsigned long long Mix(long long n, int salt)
{
    // Unsigned arithmetic wraps on overflow, so large rows are fine. The shifts bring high bits
    // down to the low ones, which the callers' remainders depend on. Using a salt again with the
    // same n repeats the value, and the row functions rely on that to make fields match.
    unsigned long long x = (unsigned long long)n * 0x9E3779B97F4A7C15ULL + (unsigned long long)salt * 0xBF58476D1CE4E5B9ULL;
    x ^= x >> 31;
    x *= 0x94D049BB133111EBULL;
    x ^= x >> 29;
    return x;
}

template <std::size_t N>
const char *Pick(const char *const (&items)[N], long long n, int salt)
{
    return items[Mix(n, salt) % N];
}

int Between(long long n, int salt, int low, int high)
{
    // Both ends are included: 20 to 23 takes the remainder by 4, giving 20 + 0 to 20 + 3. `high`
    // must not be below `low`, since high = low - 1 would divide by zero.
    return low + int(Mix(n, salt) % (unsigned long long)(high - low + 1));
}

FieldValue Text(const std::string &text)
{
    return FieldValue{false, 0, text};
}

FieldValue Number(double number)
{
    return FieldValue{true, number, {}};
}

// Cuts the text at 127 bytes. The values must fit the format's conversions in type and number, as
// with snprintf itself.
std::string Format(const char *format, auto... values)
{
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

// Zero padding makes the texts sort in date order. The day is not checked against the month, so
// callers keep it at 28 or below.
std::string Date(int year, int month, int day)
{
    return Format("%04d-%02d-%02d", year, month, day);
}

const char *const Surnames[] = {"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周",
                                "徐", "孙", "马", "朱", "胡", "郭", "何", "高", "林", "罗"};
const char *const Given[] = {"伟", "芳", "娜", "秀英", "敏", "静", "丽", "强", "磊", "军", "洋", "勇", "艳",
                             "杰", "娟", "涛", "明", "超", "兰", "霞", "平", "刚", "桂英", "建华", "志强", "海燕"};
const char *const Places[] = {"浙江省杭州市", "江苏省南京市", "广东省广州市", "四川省成都市", "湖北省武汉市",
                              "山东省济南市", "河南省郑州市", "湖南省长沙市", "福建省福州市", "安徽省合肥市"};
const char *const Educations[] = {"本科", "大专", "硕士", "高中", "中专"};
const char *const Subjects[] = {"计算机科学与技术", "会计学", "机械设计制造及其自动化", "市场营销", "汉语言文学",
                                "工商管理", "电气工程及其自动化", "国际经济与贸易"};
const char *const Polities[] = {"群众", "中共党员", "共青团员"};
const char *const Streets[] = {"解放路", "人民路", "中山路", "建设路", "和平路", "长江路", "文化路", "新华路"};
const char *const FormerIds[] = {"干部", "工人", "学生", "职员"};
const char *const FormerTitles[] = {"职员", "组长", "技术员", "业务员", "无"};
const char *const FormerUnits[] = {"杭州市第二机械厂", "南京华联商厦有限公司", "广州白云电器设备股份有限公司",
                                   "成都市第一人民医院", "武汉钢铁集团公司"};
const char *const Experiences[] = {
    "曾在生产一线工作三年，熟悉设备维护与质量管理，参与过两次生产线改造项目。",
    "负责过区域销售与客户关系维护，连续两年完成年度销售指标，善于沟通协调。",
    "从事财务核算工作，熟悉成本分析与税务申报，持有会计从业资格证书。",
    "参与公司信息化系统建设，负责数据库维护和内部网络管理。"};
const char *const Remarks[] = {"", "", "试用期已满，表现良好。", "已签订三年劳动合同。", "年度优秀员工。"};
const char *const Shifts[] = {"上午", "下午", "全天", "夜班"};
// Repeated entries weight the draw: three of the eight are empty, so about three attendance rows
// in eight have no leave.
const char *const LeaveKinds[] = {"", "", "", "事假", "病假", "年假", "婚假", "产假"};
const char *const LeaveReasons[] = {"家中有事需要处理", "感冒发烧，医院开具病假证明", "按计划休年假",
                                    "本人结婚", "陪同家人就医复查"};
const char *const OtherLeaveNotes[] = {"", "", "调休一天", "丧假两天，已提交证明"};
const char *const AttendanceNotes[] = {"", "", "", "本月按时出勤", "加班已经部门经理确认", "迟到已扣考核分"};
const char *const Grades[] = {"优秀", "良好", "合格", "需改进"};
const char *const GradeNotes[] = {"", "按时完成本季度全部任务。", "主动承担额外工作，获得客户表扬。",
                                  "偶有延误，已提出改进计划。", "团队协作良好，指导新同事两名。"};

std::string Name(long long person)
{
    std::string name = Pick(Surnames, person, 1);
    name += Pick(Given, person, 2);
    // The remainder is nonzero for about two people in three, who get a second given name.
    if (Mix(person, 3) % 3)
        name += Pick(Given, person, 4);
    return name;
}

std::string Sex(long long person)
{
    return Mix(person, 5) % 2 ? "男" : "女";
}

template <typename T>
std::string Item(const std::vector<T> &items, long long n, int salt)
{
    // `items` must not be empty, as its size is the divisor.
    return items[Mix(n, salt) % items.size()];
}

} // namespace

QVariant FieldValue::toVariant() const
{
    return isNumber ? QVariant(number) : QVariant(QString::fromStdString(text));
}

std::string EmployeeCode(long long n)
{
    // Six digits are a minimum: employee 1000000 becomes YG1000000, nine characters.
    return Format("YG%06lld", n);
}

RowValues EmployeeRow(long long n)
{
    // The years are chained so that each range is valid. Someone born in 1960 joins from 1990 on,
    // the later of 1978 and 1990; someone born in 2003 joins from 2021 on. First work then falls
    // between the 18th year and the joining year.
    const int born = Between(n, 10, 1960, 2003);
    const int joined = Between(n, 11, std::max(born + 18, 1990), 2025);
    const int firstWork = Between(n, 12, born + 18, joined);
    // The order must be that of the table's columns, since fill inserts without naming them. Salts
    // 14 and 15 come twice, so the birth date and the id number agree on month and day. Salt 28
    // gives two dates the same month, the second on the 28th and so not before the first.
    return {
        Text(EmployeeCode(n)),
        Text(Name(n)),
        Text(Sex(n)),
        Text(Pick(Places, n, 13)),
        Text(Date(born, Between(n, 14, 1, 12), Between(n, 15, 1, 28))),
        Text(Pick(Educations, n, 16)),
        Text(Pick(Subjects, n, 17)),
        Text(Format("%06d%04d%02d%02d%04d", Between(n, 18, 110000, 659000), born, Between(n, 14, 1, 12),
                    Between(n, 15, 1, 28), Between(n, 19, 1000, 9999))),
        Text(born < 1995 ? "已婚" : "未婚"),
        Text(Pick(Polities, n, 20)),
        Text(Format("13%09d", Between(n, 21, 0, 999999999))),
        Text(Format("%06d", Between(n, 22, 100000, 850000))),
        Text(Format("yg%06lld@example.cn", n % 1000000)),
        Text(std::string(Pick(Places, n, 23)) + Pick(Streets, n, 24) + Format("%d号%d单元%d室", Between(n, 25, 1, 300),
                                                                             Between(n, 26, 1, 6), Between(n, 27, 101, 1802))),
        Text(Date(joined, Between(n, 28, 1, 12), Between(n, 29, 1, 28))),
        Text(Date(joined, Between(n, 28, 1, 12), 28)),
        Text(Item(BookGenerator::Departments(), n, 30)),
        Text(Date(Between(n, 31, joined, 2025), Between(n, 32, 1, 12), 1)),
        Text(Item(BookGenerator::Titles(), n, 33)),
        Text(Date(Between(n, 34, joined, 2025), Between(n, 35, 1, 12), 15)),
        Text(Pick(FormerIds, n, 36)),
        Text(Pick(FormerTitles, n, 37)),
        Text(Pick(FormerUnits, n, 38)),
        Text(Date(firstWork, Between(n, 39, 1, 12), 1)),
        Text(Pick(Experiences, n, 40)),
        Text(Pick(Remarks, n, 41)),
        Text(Pick(Shifts, n, 42)),
    };
}

RowValues AttendanceRow(long long n)
{
    // Twelve rows in a run belong to one person: row 25 is person 2, month 2.
    const long long person = n / 12;
    const int month = int(n % 12) + 1;
    const int due = Between(n, 50, 20, 23);
    const std::string leave = Pick(LeaveKinds, n, 51);
    // At most 25, so an end up to two days later is the 27th, which February has too.
    const int leaveDay = Between(n, 52, 1, 25);
    // Salts 33 and 30 are drawn with the person's number, as in EmployeeRow, so title and
    // department match that employee's record. An empty leave kind blanks the leave's times, name
    // and reason and leaves the attended days equal to those due; otherwise one to three days are
    // taken off, such as 22 down to 19.
    return {
        Text(EmployeeCode(person)),
        Text(Name(person)),
        Text(Sex(person)),
        Text(Item(BookGenerator::Titles(), person, 33)),
        Text(Item(BookGenerator::Departments(), person, 30)),
        Text(Format("%02d", leave.empty() ? due : due - Between(n, 53, 1, 3))),
        Text(Format("%02d", due)),
        Text("2025"),
        Text(Format("%02d", month)),
        Text(Date(2025, month, 1)),
        Text(Date(2025, month, 28)),
        Text(leave.empty() ? "" : Date(2025, month, leaveDay) + " 08:30:00"),
        Text(leave.empty() ? "" : Date(2025, month, leaveDay + Between(n, 54, 0, 2)) + " 17:30:00"),
        Text(leave),
        Text(leave.empty() ? "" : Name(person + 7)),
        Text(leave.empty() ? "" : Pick(LeaveReasons, n, 55)),
        Number(Between(n, 56, 0, 8) == 0 ? 1 : 0),
        Text(Pick(OtherLeaveNotes, n, 57)),
        Number(Between(n, 58, 0, 3)),
        Number(Between(n, 59, 0, 24) * 0.5),
        Number(Between(n, 60, 0, 16)),
        Number(Between(n, 61, 0, 2) * 8),
        Number(Between(n, 62, 0, 20) == 0 ? 1 : 0),
        Text(Pick(AttendanceNotes, n, 63)),
    };
}

RowValues EvaluationRow(long long n)
{
    // Three rows per person, one for each year from 2023: row 7 is person 2 in 2024.
    const long long person = n / 3;
    return {
        Text(EmployeeCode(person)),
        Text(Name(person)),
        Text(Item(BookGenerator::Departments(), person, 30)),
        Text(Date(2023 + int(n % 3), Between(n, 70, 1, 12), Between(n, 71, 1, 28))),
        Text(Pick(Grades, n, 72)),
        Text(Pick(GradeNotes, n, 73)),
        Text(Pick(Grades, n, 74)),
        Text(Pick(GradeNotes, n, 75)),
        Text(Pick(Grades, n, 76)),
        Text(Pick(GradeNotes, n, 77)),
        Text(Pick(Remarks, n, 78)),
    };
}

RowValues LeaveRow(long long n)
{
    const long long person = n / 3;
    const int month = Between(n, 80, 1, 12);
    // The latest start is the 25th, and three days more give the 28th, so both dates exist in any
    // month.
    const int day = Between(n, 81, 1, 25);
    return {
        Text(EmployeeCode(person)),
        Text(Name(person)),
        Text(Date(2023 + int(n % 3), month, day)),
        Text(Date(2023 + int(n % 3), month, day + Between(n, 82, 0, 3))),
        Text(Pick(LeaveReasons, n, 83)),
    };
}

RowValues PayRow(long long n)
{
    const long long person = n / 12;
    const int month = int(n % 12) + 1;
    // Each amount is a multiple of 0.5, which a double holds exactly, so the sum below has no
    // rounding error.
    const double items[8] = {double(Between(n, 90, 30, 120) * 50), double(Between(n, 91, 0, 40) * 25),
                             double(Between(n, 92, 0, 10) * 20),  double(Between(n, 93, 0, 6) * 100),
                             double(Between(n, 94, 0, 30) * 50),  double(Between(n, 95, 0, 20) * 5),
                             double(Between(n, 96, 100, 400)),    double(Between(n, 97, 50, 200)) + 0.5};
    RowValues row{Text(EmployeeCode(person)), Text(Name(person)), Text(Item(BookGenerator::Departments(), person, 30))};
    for (double item : items)
        row.push_back(Number(item));
    // The first six items are added and the last two taken off. The net stays positive: at its
    // lowest it is 1500 - 400 - 200.5 = 899.5.
    row.push_back(Number(items[0] + items[1] + items[2] + items[3] + items[4] + items[5] - items[6] - items[7]));
    row.push_back(Text(Date(2025, month, 6)));
    return row;
}

void BindRow(RawStatement &insert, const RowValues &values)
{
    // SQLite numbers parameters from 1, hence the index plus one.
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i].isNumber)
            insert.bindDouble(int(i) + 1, values[i].number);
        else
            insert.bindText(int(i) + 1, values[i].text.c_str());
    }
}

const std::vector<std::string> &BookGenerator::Departments()
{
    // Built at the first call and then shared. The rows pick by position and by size, so adding or
    // moving a name changes the departments drawn.
    static const std::vector<std::string> departments{"行政部", "人事部", "财务部", "生产部",
                                                      "销售部", "技术部", "后勤部", "质检部"};
    return departments;
}

const std::vector<std::string> &BookGenerator::Titles()
{
    static const std::vector<std::string> titles{"经理", "主管", "工程师", "技术员",
                                                 "会计", "出纳", "文员", "操作工"};
    return titles;
}

BookGenerator::BookGenerator()
{
    // The subfolder must be there before the connection opens, because SQLite creates a file but
    // not the folders above it.
    if (!dir_.isValid() || !QDir(dir_.path()).mkpath(QStringLiteral("DateBase"))) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        std::exit(2);
    }
    Connection connection;
    connection.open(databasePath(), Connection::Mode::CreateNew);
    CreateSchema(connection);
}

QString BookGenerator::folder() const
{
    return dir_.path();
}

QString BookGenerator::databasePath() const
{
    return QDir(dir_.path()).filePath(QStringLiteral("DateBase/DateBase.mdb"));
}

void BookGenerator::fill(const std::string &table, long long rows, RowValues (*row)(long long))
{
    RawDatabase db(databasePath());
    // Both settings must come before BEGIN, since SQLite does not change them inside a
    // transaction. An earlier fill leaves the book in WAL mode, and leaving that mode needs the
    // book free of other connections.
    db.execute("PRAGMA journal_mode=OFF");
    db.execute("PRAGMA synchronous=OFF");
    RawStatement count(db.handle(), ("SELECT count(*) FROM " + table).c_str());
    count.step();
    // New rows go on from the number already there: after 100 rows the next is n = 100, so a
    // second call does not repeat the first one's rows.
    const long long first = sqlite3_column_int64(count.handle(), 0);
    // Ends the read that the count still holds open; SQLite refuses the change to WAL below while
    // another statement is active.
    count.reset();

    // One mark per value, counted on a sample row: the five values of a leave row give ?,?,?,?,?.
    std::string marks = "?";
    for (std::size_t i = 1; i < row(0).size(); ++i)
        marks += ",?";
    RawStatement insert(db.handle(), ("INSERT INTO " + table + " VALUES (" + marks + ")").c_str());
    // A single transaction spares a commit per row, which would dominate the time of a large fill.
    db.execute("BEGIN");
    for (long long n = first; n < first + rows; ++n) {
        BindRow(insert, row(n));
        insert.step();
        // A statement that has been stepped takes no new bindings until it is reset.
        insert.reset();
    }
    db.execute("COMMIT");
    // WAL mode is recorded in the file, so connections opened later find the book in it.
    db.execute("PRAGMA journal_mode=WAL");
}

void BookGenerator::addAttendance(long long rows)
{
    fill("考勤信息", rows, AttendanceRow);
}

void BookGenerator::addEvaluations(long long rows)
{
    fill("员工评价", rows, EvaluationRow);
}

void BookGenerator::addLeave(long long rows)
{
    fill("请假信息", rows, LeaveRow);
}

void BookGenerator::addPay(long long rows)
{
    fill("员工工资", rows, PayRow);
}

void BookGenerator::addEmployees(long long count)
{
    fill("员工档案", count, EmployeeRow);
}

void BookGenerator::addDepartmentsAndTitles()
{
    // Unlike fill, this takes no account of rows already there, so a second call offers the same
    // names again.
    RawDatabase db(databasePath());
    RawStatement department(db.handle(), "INSERT INTO 部门管理 VALUES (?)");
    RawStatement title(db.handle(), "INSERT INTO 员工职务 VALUES (?)");
    db.execute("BEGIN");
    for (const std::string &name : Departments()) {
        department.bindText(1, name.c_str());
        department.step();
        department.reset();
    }
    for (const std::string &name : Titles()) {
        title.bindText(1, name.c_str());
        title.step();
        title.reset();
    }
    db.execute("COMMIT");
}

// `scale` must not be zero. One that divides 100,000 evenly keeps the tables in step: 1000 gives
// 100 employees, 1200 attendance and pay rows at twelve each, and 300 leave and evaluation rows at
// three each, so the person numbers run from 0 to 99 throughout.
void BookGenerator::addLargeBook(long long scale)
{
    addDepartmentsAndTitles();
    addEmployees(100000 / scale);
    addAttendance(1200000 / scale);
    addPay(1200000 / scale);
    addLeave(300000 / scale);
    addEvaluations(300000 / scale);
}
