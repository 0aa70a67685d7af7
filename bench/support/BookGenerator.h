#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <string>
#include <vector>

class RawStatement;

// One column's value of a generated row: a number for a REAL column, else a
// UTF-8 text (dates as ISO text, as the program stores them).
struct FieldValue {
    bool isNumber = false;
    double number = 0;
    std::string text;

    QVariant toVariant() const;
};
using RowValues = std::vector<FieldValue>;

// Row n of each generated table; the same n always gives the same values.
// Attendance rows are twelve months per employee, employee n / 12.
RowValues AttendanceRow(long long n);
RowValues EmployeeRow(long long n);
// Evaluations and leave rows are three per employee (employee n / 3), pay
// rows twelve, one per month of 2025 paid on the 6th (employee n / 12); a pay
// row's 实发工资 is its items worked out by the net-pay rule.
RowValues EvaluationRow(long long n);
RowValues LeaveRow(long long n);
RowValues PayRow(long long n);
// "YG000042": the code of employee n, at most ten characters.
std::string EmployeeCode(long long n);

// Binds the values to parameters 1..n of an INSERT.
void BindRow(RawStatement &insert, const RowValues &values);

// A book in a temporary application folder, at the place the program looks
// for it (DateBase/DateBase.mdb), made with the program's own schema code so
// the tables are the real ones. Rows are written through the raw C API in one
// transaction each, without a journal: a generated book needs no crash safety.
class BookGenerator {
public:
    BookGenerator();

    QString folder() const;
    QString databasePath() const;

    void addAttendance(long long rows);
    void addEmployees(long long count);
    void addEvaluations(long long rows);
    void addLeave(long long rows);
    void addPay(long long rows);
    // The book the benches share: 100,000 employees with their departments
    // and titles, 1,200,000 attendance rows, 1,200,000 pay rows, 300,000
    // leave rows and 300,000 evaluations, divided by `scale` to run small.
    void addLargeBook(long long scale = 1);
    // The department and title lists that the employee rows pick from.
    void addDepartmentsAndTitles();

    static const std::vector<std::string> &Departments();
    static const std::vector<std::string> &Titles();

private:
    void fill(const std::string &table, long long rows, RowValues (*row)(long long));

    QTemporaryDir dir_;
};
