#pragma once

#include "screens/EntryScreen.h"
#include "screens/FieldTable.h"
#include "screens/MaintenanceScreen.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class Recordset;

// A task window as its design file describes it (`<Window>.json`, kept in
// the area library's resources under :/designs): the window's settings, its
// frames and tab strip, and every field with its column, control, limits,
// caption and place in twips. The shared screens build the window from it,
// so a window's class holds only what it does its own way. The file's keys
// are the names of the members below; a field names its column, which is
// reached by its position in the table's declaration (by its name where
// `byName` says so), and the picker's `copies` name columns of 员工档案.
//
// A field's place: its caption from `labelLeft` up to `left`, the control
// from `left` on, `width` x `height` (one text line high unless given), at
// `top` inside the container `in` (the window when empty, a page of the tab
// strip by its caption, or a frame by its objectName). `tab` is its place
// in the Tab order, counted from 1 and given for every field.
struct FieldDesign {
    enum class Control { Text, Memo, Combo, BoundPicker, Date, Time, CodePicker };
    // A "*" beside the control: `gap` twips right of it, sized to its text,
    // or `width` twips wide and a text line high where a width is given.
    struct Mark {
        QString name;
        int gap = 0;
        int width = 0;
    };
    // The items of a bound picker: a column of a table, read through a
    // process-wide row source kept for the run.
    struct BoundList {
        QString table;
        QString column;
        Recordset *rowSource = nullptr;
    };

    QString name;
    Control control = Control::Text;
    TableField::Kind kind = TableField::Kind::Entered;
    QString column;
    int position = -1;
    bool byName = false; // reached by its name rather than its position
    QString in;
    QString label;
    int labelLeft = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 315;
    int tab = 0;
    int maxLength = 0;
    QStringList items;
    bool readOnly = false;
    QDate openingDate; // shown at every opening, where valid
    std::optional<Mark> mark;
    BoundList list;
};

// The code picker of a design: the employee codes of 员工档案 with the
// lookup of the chosen one, or (no list) a picker that only shows and takes
// a code. `copies` name the boxes by objectName.
struct CodePickerDesign {
    bool hasList = false;
    LockKind listLock = LockKind::Pessimistic;
    Recordset *list = nullptr;
    Recordset *lookup = nullptr;
    QList<std::pair<int, QString>> copies; // lookup column position, box
    bool typedCode = true;
};

struct WindowDesign {
    enum class Screen { Maintenance, Entry };
    struct Container {
        QString name;
        QString in;
        int left = 0, top = 0, width = 0, height = 0;
    };
    struct Note {
        QString name;
        QString text;
        QString in;
        int left = 0, top = 0;
    };
    struct TabStrip {
        QString name;
        QStringList pages;
        QString listCaption;
        QString grid;
    };
    struct CountLine {
        QString in;
        int left = 0, top = 0;
    };

    QString window;
    Screen screen = Screen::Maintenance;
    TaskWindow::Frame frame;
    MaintenanceSettings maintenance; // the settings of either kind of screen
    EntrySettings entry;
    std::optional<TabStrip> tabStrip;
    std::optional<CountLine> countLine;
    QList<Container> frames; // group boxes, in the order they are made
    QList<Note> notes;
    CodePickerDesign picker; // of the field whose control is a code picker
    QList<FieldDesign> fields; // in the order they are shown, cleared and stored
};

// Reads a design; every fault (an unknown key, recordset, table, column,
// control, kind or container, a Tab order with gaps or repeats) is listed in
// `problems`, and a design with problems must not be built.
WindowDesign ReadWindowDesign(const QString &window, const QByteArray &json, QStringList &problems);
// The window's design from the resources, read once; a missing or faulty
// design, or one of another kind of screen, ends the program with its
// problems (a test reads every one).
const WindowDesign &Design(const QString &window, WindowDesign::Screen screen);
// The windows that have a design in the resources.
QStringList DesignedWindows();
