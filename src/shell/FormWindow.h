#pragma once

#include "shell/Form.h"
#include "shell/TaskWindow.h"

// A task window whose title, frame, place and controls its form description
// gives: "title", "frame" (width and height in twips), "closeBox", "place"
// (the main window's width and height are divided by these two numbers for
// the window's left and top) and "controls". The window adds its handlers.
class FormWindow : public TaskWindow {
    Q_OBJECT
public:
    Frame frame() const final;
    bool load() final;

protected:
    explicit FormWindow(const QString &formName, const QHash<QString, Form::Maker> &makers = {});

    // The window's own load steps, once it is placed; false when it could
    // not load.
    virtual bool opened();
    const Form &form() const { return form_; }
    const QJsonObject &description() const { return description_; }

private:
    const QJsonObject description_;
    const Form form_;
};
