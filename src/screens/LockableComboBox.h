#pragma once

#include <QComboBox>

// An editable combo box whose typed text stays exactly as typed (no
// completion from the list; typed text never joins the list). Every editable
// combo box whose text is stored is one of these (NewComboBox, NewBoundPicker).
// It can be made read-only like a text box: it then shows its text but
// neither takes typing nor opens or steps its list.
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
