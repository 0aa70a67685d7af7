#include "toolkit/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QWindow>

namespace {

MessageResponder &Responder()
{
    static MessageResponder responder;
    return responder;
}

QMessageBox::Icon ToQt(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

MessageAnswer ShowMessage(const QString &text, const QString &title, MessageIcon icon, MessageButtons buttons)
{
    if (Responder())
        return Responder()(MessageRequest{text, title, icon, buttons});

    // No window owns the box: a box shown from a queued call may wait while
    // the window that was active goes away (a window deleting its children
    // would delete this box under its own frame). The active window is only
    // the box's transient parent, which places it and keeps it in front, and
    // which Qt lets go of when that window goes.
    QMessageBox box(ToQt(icon), title, text,
                    buttons == MessageButtons::YesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    if (QWidget *active = QApplication::activeWindow()) {
        box.winId();
        box.windowHandle()->setTransientParent(active->windowHandle());
    }
    if (buttons == MessageButtons::YesNo)
        box.setDefaultButton(QMessageBox::Yes);
    const int pressed = box.exec();
    if (buttons == MessageButtons::Ok)
        return MessageAnswer::Ok;
    return pressed == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

void SetMessageResponder(MessageResponder responder)
{
    Responder() = std::move(responder);
}
