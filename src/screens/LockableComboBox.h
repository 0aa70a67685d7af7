#pragma once

#include <QComboBox>

// An editable combo box that can be made read-only like a text box: it then
// shows its text but neither takes typing nor opens or steps its list.
class LockableComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit LockableComboBox(QWidget *parent = nullptr);

    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return readOnly_; }
    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    bool readOnly_ = false;
};
