#pragma once

// One task window, named once, driven through the helpers of
// TaskWindowDriver: opened by its menu command, controls found by
// objectName, buttons clicked, entries typed.

#include "TaskWindowDriver.h"

#include <QDateEdit>

class TaskWindowHandle {
public:
    TaskWindowHandle(const char *command, const char *window)
        : command_(QLatin1String(command)), window_(QLatin1String(window))
    {
    }

    // The loaded window, or null.
    QWidget *window() const { return TaskWindowDriver::Task(window_); }
    QWidget *open() const { return TaskWindowDriver::OpenTask(command_, window_); }
    void closeActive() const { TaskWindowDriver::CloseActiveTask(); }

    template <class T = QWidget>
    T *control(const char *name) const
    {
        return TaskWindowDriver::ChildOf<T>(window_, QLatin1String(name));
    }
    void click(const char *name) const { QTest::mouseClick(control<QPushButton>(name), Qt::LeftButton); }
    // What a field or label shows; dates as yyyy-MM-dd.
    QString shown(const char *name) const { return TaskWindowDriver::TextOf(control(name)); }
    void type(const char *name, const QString &text) const { ReplaceText(control(name), text); }
    // Chooses an item of a picker's list with the arrow keys, as an
    // operator who cannot type into it does.
    void choose(const char *name, const QString &item) const
    {
        auto *picker = control<QComboBox>(name);
        const int wanted = picker->findText(item);
        QVERIFY2(wanted >= 0, qPrintable(item + QStringLiteral(" is not in the list")));
        picker->setFocus();
        while (picker->currentIndex() != wanted)
            QTest::keyClick(picker, picker->currentIndex() < wanted ? Qt::Key_Down : Qt::Key_Up);
    }
    void setDate(const char *name, const QDate &date) const { control<QDateEdit>(name)->setDate(date); }
    QLabel *labelOf(const char *name) const { return TaskWindowDriver::LabelOf(window(), control(name)); }

private:
    QString command_;
    QString window_;
};
