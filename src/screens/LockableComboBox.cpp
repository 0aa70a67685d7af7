#include "screens/LockableComboBox.h"

#include <QApplication>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>
#include <algorithm>
#include <iterator>

namespace {

QCompleter *Placeholder()
{
    static QCompleter *const placeholder = new QCompleter(qApp);
    return placeholder;
}

} // namespace

LockableComboBox::LockableComboBox(QWidget *parent) : QComboBox(parent)
{
    // What is typed is what is stored: nothing completes it from the list
    // (a completer would also make the first Enter accept its completion,
    // and match the list regardless of letter case), nor joins the list.
    // setEditable(true) would also build the popup's list now, as the
    // style's popup hint for a box not yet editable asks; a line edit given
    // makes the box editable and leaves the list to the first popup. It
    // comes with a completer, taken off again at once, so that the box does
    // not build a default one over its list only to have it dropped.
    auto *edit = new QLineEdit(this);
    edit->setPalette(palette());
    edit->setCompleter(Placeholder());
    setLineEdit(edit);
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
}

void LockableComboBox::setReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    lineEdit()->setReadOnly(readOnly);
}

void LockableComboBox::showPopup()
{
    if (!readOnly_)
        QComboBox::showPopup();
}

void LockableComboBox::keyPressEvent(QKeyEvent *event)
{
    // The arrow and page keys would step the list; the rest go on to the
    // read-only text, which lets the operator select and copy.
    static const int stepping[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown};
    if (readOnly_ && std::find(std::begin(stepping), std::end(stepping), event->key()) != std::end(stepping)) {
        event->ignore();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void LockableComboBox::wheelEvent(QWheelEvent *event)
{
    if (readOnly_) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}
