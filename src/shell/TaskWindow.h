#pragma once

#include <QWidget>

// A task window: shown by a menu command as a child of the main window.
// Enter on a control that does not take it (a text box, a picker) presses
// the window's default button: mark it with QPushButton::setDefault(true).
// Enter on a focused button presses that button (InstallOperatorConventions).
class TaskWindow : public QWidget {
    Q_OBJECT
public:
    struct Frame {
        int widthTwips = 0;
        int heightTwips = 0;
        bool closeBox = true; // false: no control box, so no title-bar close
    };

    explicit TaskWindow(QWidget *parent = nullptr);

    virtual Frame frame() const = 0;
    // The window's load handler: places the window and opens its
    // recordsets. False when it could not load; the window is then dropped.
    virtual bool load() = 0;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // Sets the window's left and top, in pixels inside the main window.
    void place(int left, int top);
    // The main window's width and height, which the placement rules divide.
    int mainWidth() const;
    int mainHeight() const;
    // Closes (unloads) the window, frame and all.
    void unload();
};
