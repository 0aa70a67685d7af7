#pragma once

#include "screens/GridCommand.h"
#include "screens/QueryDesign.h"
#include "shell/TaskWindow.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

class QCheckBox;
class QLabel;
class QPushButton;
class CodePicker;
class RecordGrid;

// A window that lists the rows of one table meeting its criteria, every
// column headed by its name, with their count: the window's design file
// (QueryDesign) says which. It only reads.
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
    Frame frame() const override;
    bool load() override;

protected:
    // The window of the design file, e.g. ":/query/FrmQueryPay.json".
    // Throws QueryDesignError when the file is not a design the program can build.
    explicit QueryScreen(const QString &designFile, QWidget *parent = nullptr);

    // A command of the window's own in the result grid's context menu.
    void addGridCommand(const GridCommand &command);

private:
    // The controls of one criterion, as built.
    struct Built {
        QCheckBox *box = nullptr; // none: the criterion always takes part
        QList<QWidget *> inputs;  // in the order of the criterion's columns
        QList<QWidget *> reset;   // what a query resets
    };

    void buildCriteria(QWidget *parent);
    void buildInput(QWidget *parent, int index);
    QPushButton *newButton(const QueryDesign::Button &button, int leftTwips);
    void putButtonsLastInTabOrder();
    bool takesPart(const Built &built) const;
    // The condition of a query with the criteria as they stand and its
    // values; an empty condition when no criterion takes part.
    QString condition(QVariantList &values) const;
    void runQuery();
    void showCount(int count);

    void CmdQuery_Click();
    void CmdClose_Click();

    QueryDesign design_;
    QList<Built> built_;
    QList<CodePicker *> pickers_;
    QPushButton *CmdQuery;
    QPushButton *closeButton_;
    QLabel *LblCount = nullptr;
    QLabel *countUnit_ = nullptr; // "条", right after the count however wide it grows
    // Where the last count put the two.
    QRect countShown_;
    QPoint unitShown_;
    RecordGrid *grid_;
};
