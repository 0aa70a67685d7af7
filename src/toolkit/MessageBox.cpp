#include "toolkit/MessageBox.h"

#include <QApplication>
#include <QMessageBox>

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

    QMessageBox box(ToQt(icon), title, text,
                    buttons == MessageButtons::YesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
                    QApplication::activeWindow());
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
