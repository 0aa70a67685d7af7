#pragma once

#include "screens/FieldTable.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>

class BoundListModel;
class QComboBox;
class QWidget;
class Recordset;
struct WindowDesign;

// The fields of a window made from its design: the frames and notes, every
// control with its limits, caption and place, the "*" marks, and the Tab
// order the design gives.
class DesignedFields {
public:
    DesignedFields() = default;
    // Builds into `window`; `containers` holds the pages of the window's tab
    // strip by caption (the window itself is the container "").
    DesignedFields(const WindowDesign &design, QWidget *window, QHash<QString, QWidget *> containers);

    // The fields in the design's order, for the shared screens;
    // `afterClear` is what a clear sets off.
    FieldTable table(std::function<void()> afterClear = {}) const;
    QWidget *container(const QString &name) const { return containers_.value(name); }
    // The control of that objectName.
    template <class T = QWidget>
    T *control(const char *name) const
    {
        return qobject_cast<T *>(controls_.value(QLatin1String(name)));
    }
    // Brings the bound pickers' lists up to date, then the code picker's
    // where it has one. Throws DbError.
    void bindPickLists() const;

private:
    struct BoundList {
        QComboBox *picker;
        BoundListModel *items;
        Recordset *rowSource;
        QString table;
        QString column;
    };

    QHash<QString, QWidget *> containers_;
    QHash<QString, QWidget *> controls_;
    QList<TableField> fields_;
    QList<BoundList> lists_;
    CodePicker *codePicker_ = nullptr;
    bool codeList_ = false;
};
