#pragma once

#include "platform/Recordset.h"
#include "screens/GridCommand.h"
#include "shell/TaskWindow.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class CodePicker;
class RecordGrid;

// What one query window does its own way: its table, its place, its close
// button, where the count line, the buttons and the grid stand.
struct QuerySettings {
    struct Button {
        QString name;
        QString caption;
    };
    // In twips inside the window.
    struct Layout {
        int countTop = 0;
        int countLeft = 120;     // "当前查询记录共："
        int countNumberLeft = 0; // LblCount
        int countUnitLeft = 0;   // "条"
        int buttonsTop = 0;
        int queryLeft = 0;
        int closeLeft = 0;
        QRect grid;
    };

    QString table;
    // The window's left and top from the main window's width and height.
    std::function<QPoint(int mainWidth, int mainHeight)> place;
    Button close;
    QString gridName;
    Layout layout;
    // An unticked query keeps what was typed into the code and name boxes.
    bool wholeTableKeepsInputs = false;
    // The result lists the last added row first.
    bool newestFirst = false;
};

// The criteria controls of a window, in the fixed order code, name, date.
// Each criterion takes part only while its box is ticked. The date criterion
// is a range of days (both included) on `dateColumn`, or, where `TxtYear` is
// given, 年度 and 月份 equal to the year box and the month list together.
struct QueryCriteria {
    // Criteria of the window's own before the code: the column equals the
    // input's trimmed text. Their inputs keep their text after a query.
    struct Equals {
        QCheckBox *box = nullptr;
        QWidget *input = nullptr;
        QString column;
    };
    QList<Equals> equals;
    QCheckBox *ChkCode = nullptr;
    QWidget *code = nullptr; // a text box, or the code picker, whose list the screen binds at load
    QCheckBox *ChkName = nullptr;
    QLineEdit *TxtName = nullptr;
    QCheckBox *ChkDate = nullptr;
    QString dateColumn;
    QDateEdit *DTPFromDate = nullptr;
    QDateEdit *DTPToDate = nullptr;
    QLineEdit *TxtYear = nullptr;
    QComboBox *CmbMonth = nullptr;
    // Reset after every query besides the code and the name: a text box
    // empties, a date picker shows today.
    QList<QWidget *> alsoReset;
};

// A window that lists the rows of one table meeting the ticked criteria,
// every column headed by its name, with their count. It only reads.
//
// A query builds one fixed condition with a placeholder per value; what the
// operator typed travels as bound parameters only. Texts are trimmed and
// compared exactly as stored, letter case included. A From day later than
// the To day lists the days between the two. The grid holds the rows as
// they were at the query; the next query replaces them. An engine failure
// is reported and leaves the grid, the count and the inputs as they were.
class QueryScreen : public TaskWindow {
    Q_OBJECT
public:
    bool load() override;

protected:
    explicit QueryScreen(QuerySettings settings, QWidget *parent = nullptr);

    // Called by the window once its criteria controls exist.
    void useCriteria(const QueryCriteria &criteria);
    // A command of the window's own in the result grid's context menu.
    void addGridCommand(const GridCommand &command);

private:
    QPushButton *newButton(const QuerySettings::Button &button, int leftTwips);
    void putButtonsLastInTabOrder();
    // The source of a query with the criteria as they stand: the whole
    // table when no box is ticked.
    RecordSource resultSource() const;
    void showCount(int count);
    void resetInputs();
    bool anyTicked() const;

    void CmdQuery_Click();
    void CmdClose_Click();

    QuerySettings settings_;
    QueryCriteria criteria_;
    QPushButton *CmdQuery;
    QPushButton *closeButton_;
    QLabel *LblCount;
    QLabel *countUnit_; // "条", right after the count however wide it grows
    RecordGrid *grid_;
};

// The pieces every query window lays out, in twips inside their parent.
QCheckBox *NewCriterionBox(QWidget *parent, const QString &name, const QString &caption, int leftTwips,
                           int topTwips);
QLabel *NewCaption(QWidget *parent, const QString &text, int leftTwips, int topTwips, int widthTwips);
void PlaceInput(QWidget *input, int leftTwips, int topTwips, int widthTwips);
// A vertical bar between the left and the right half of the criteria.
void NewBar(QWidget *parent, int leftTwips, int topTwips, int heightTwips);

// Row of the code picker and the name box it fills, a bar between them.
// The picker lists the codes of the queried table's rows, one entry per
// row, bound at load only when the table has rows; its lookup copies the
// first such row's 员工姓名 into the name box.
struct CodeNameRow {
    QCheckBox *ChkCode;
    CodePicker *CmbCode;
    QCheckBox *ChkName;
    QLineEdit *TxtName;
};
struct QueryCodeList {
    QString table;
    bool keptForTheRun = false; // otherwise read afresh at every load
    Recordset *list = nullptr;  // the window's process-wide variables
    Recordset *lookup = nullptr;
};
CodeNameRow NewCodeNameRow(QWidget *frame, const QString &codeCaption, const QString &nameCaption,
                           const QueryCodeList &codes, int topTwips);

// Row of a date range: the box, then "从" (where asked) and the From
// picker, "到" and the To picker, both showing the opening day.
struct DateRangeRow {
    QCheckBox *ChkDate;
    QDateEdit *DTPFromDate;
    QDateEdit *DTPToDate;
};
DateRangeRow NewDateRangeRow(QWidget *frame, const QString &boxName, const QString &caption, bool fromCaption,
                             const QDate &opening, int topTwips);

// The frame `Frame1` the criteria stand in, 120 twips in from the window's
// edges, in a window of that width, ending at `frameBottom`.
QGroupBox *NewCriteriaFrame(QWidget *window, int widthTwips, int frameBottom);

// The criteria of a code-and-name row, and a date range over `column` added to
// criteria.
QueryCriteria CodeNameCriteria(const CodeNameRow &who);
void AddDateRange(QueryCriteria &criteria, const DateRangeRow &dates, const QString &column);

// The count line and the buttons under a criteria frame that ends at
// `frameBottom`, the grid filling the rest of a window of that size.
QuerySettings::Layout LayoutUnderFrame(int widthTwips, int heightTwips, int frameBottom);
