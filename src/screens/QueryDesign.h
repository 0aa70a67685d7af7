#pragma once

#include "platform/Recordset.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>
#include <utility>

// A query window told as data: its table, size and place, its criteria in
// the order they stand and are joined, its buttons, count line and grid.
// Each window's design is a JSON file among its area's resources (below
// ":/query/"), read and checked by ReadQueryDesign; sizes and places are the
// twips of the window's design, in its parent (the frame Frame1, or the
// window where it has no frame).
struct QueryDesign {
    // The window's left or its top, from the main window's width or height.
    struct Place {
        enum class Rule {
            Twips,   // a fixed place: "0"
            Divided, // the main window's size divided: "W/5", "H/20"
            Centred, // the window in the middle of the main window's width: "centred"
        };
        Rule rule = Rule::Twips;
        int value = 0; // the twips, or the divisor

        // In pixels, for a main window `mainSize` wide (or high), the window
        // itself `windowTwips`.
        int of(int mainSize, int windowTwips) const;
    };
    struct Button {
        QString name;
        QString caption;
    };
    // A check box 1440 twips wide, or a label `width` wide; one text line high.
    struct Caption {
        QString name;
        QString caption;
        QPoint at;
        int width = 0;
    };
    struct Input {
        enum class Kind {
            Text,       // a text box; `limit` typed characters, 0: free
            List,       // a combo box that offers `items` only
            ComboBox,   // a combo box that offers `items` and takes typed text; it opens on `current`
            CodePicker, // the employee-code picker over the window's table
        };
        Kind kind = Kind::Text;
        QString name;
        QPoint at;
        int width = 0;
        int limit = 0;
        QStringList items;
        QString current;
        // The picker's process-wide variables (ModMain::RecordsetNamed), whether
        // its list is kept for the run or read afresh at every load, and the
        // columns its lookup copies into other inputs of the window: by
        // position in the table, into the input of that name.
        Recordset *list = nullptr;
        Recordset *lookup = nullptr;
        bool listKept = false;
        QList<std::pair<int, QString>> copies;
    };
    // A vertical bar between the left and the right half of the criteria.
    struct Bar {
        int left = 0;
        int top = 0;
        int height = 0;
    };
    struct Criterion {
        enum class Compare {
            Equals,    // `columns[0]` equals the input's trimmed text
            DayRange,  // `columns[0]` lies in a range of days, both included, of two date pickers
            YearMonth, // `columns` 年度 and 月份 equal a year box and a month list
        };
        Compare compare = Compare::Equals;
        // A check box: the criterion takes part while it is ticked. Without
        // one the criterion always takes part, its input named by `label`.
        std::optional<Caption> box;
        std::optional<Caption> label;
        Input input; // of Equals
        QStringList columns;
        // After a query: a text box empties, a date picker shows today, a
        // year empties while its month stays chosen. Otherwise they keep
        // what they hold.
        bool resetAfterQuery = false;
        bool fromCaption = true;      // of DayRange: "从" before the first picker
        std::optional<QDate> opening; // of DayRange: the pickers' day at opening; none: today
        std::optional<Bar> bar;       // right after the input (of YearMonth: between year and month)
    };
    struct CountLine {
        int top = 0;
        int left = 0;       // "当前查询记录共："
        int numberLeft = 0; // LblCount
        int unitLeft = 0;   // "条"
    };
    struct Layout {
        std::optional<CountLine> count; // none: the window has no count line
        int buttonsTop = 0;
        int queryLeft = 0;
        int closeLeft = 0;
        QRect grid;
    };

    QString title;
    QString table;
    QSize size; // of the window
    Place left;
    Place top;
    QString gridName;
    Button close;
    std::optional<QRect> frame; // Frame1; none: the criteria stand in the window itself
    Layout layout;
    QList<Criterion> criteria;
    // A query with no criterion taking part keeps the inputs' texts.
    bool untickedKeepsInputs = false;
    // The result lists the last added row first.
    bool newestFirst = false;
    // The window queries as it opens, before it places itself.
    bool queryAtLoad = false;
};

// A design file that cannot be read, or that names what the program does not
// have (a table, a column, a recordset variable, a kind of control): its
// text names the file and what is wrong.
class QueryDesignError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the design file of a resource path such as ":/query/FrmQueryPay.json".
// Throws QueryDesignError.
QueryDesign ReadQueryDesign(const QString &file);
// Reads a design from its JSON text; `file` names it in the errors.
QueryDesign ParseQueryDesign(const QByteArray &json, const QString &file);
// Every design file the program carries.
QStringList QueryDesignFiles();
