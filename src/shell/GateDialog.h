#pragma once

#include "shell/Form.h"

#include <QDialog>

// A top-level window that only its own success closes, as the sign-in and
// the lock screen are: no control box, Escape does nothing, deleted once
// closed. Its objectName is its form's name; "title", "size" (twips) and
// "controls" come from the form description.
class GateDialog : public QDialog {
    Q_OBJECT
protected:
    explicit GateDialog(const QString &formName);

    const Form &form() const { return form_; }
    // The window's success: it closes.
    void pass();

    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    const Form form_;
    bool passed_ = false;
};
