/*
 * A minimal task window that places itself on load and adds one to its creator's counter at each
 * close event.
 */
#pragma once

#include "shell/TaskWindow.h"

#include <QCloseEvent>

// A task window that only counts its unloads.
class ProbeWindow : public TaskWindow {
public:
    explicit ProbeWindow(int *unloads) : unloads_(unloads) { setObjectName(QStringLiteral("FrmProbe")); }
    Frame frame() const override { return Frame{3000, 2000, true}; }
    bool load() override
    {
        place(mainWidth() / 3, mainHeight() / 6);
        return true;
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        ++*unloads_;
        event->accept();
    }

private:
    // Belongs to the creator and must outlive the window.
    int *unloads_;
};
