#pragma once

#include <QString>
#include <functional>

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };

struct MessageRequest {
    QString text;
    QString title;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
};

// Every message box of the program goes through here: a real modal
// QMessageBox (timers keep ticking under it), or, in tests, the responder.
MessageAnswer ShowMessage(const QString &text, const QString &title, MessageIcon icon = MessageIcon::None,
                          MessageButtons buttons = MessageButtons::Ok);

using MessageResponder = std::function<MessageAnswer(const MessageRequest &)>;
// Replaces the real box; an empty responder restores it.
void SetMessageResponder(MessageResponder responder);
