#pragma once

#include "toolkit/MessageBox.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// Stands in for the operator at message boxes: each box must be the next
// one expected, and gets the scripted answer. Any other box is a failure.
class MessageScript {
public:
    MessageScript();
    ~MessageScript();

    MessageScript &expect(const QString &text, const QString &title, MessageIcon icon = MessageIcon::None,
                          MessageButtons buttons = MessageButtons::Ok, MessageAnswer answer = MessageAnswer::Ok);
    // A box whose text begins with `start`: for failures whose engine text
    // names what differs from run to run (a server's socket).
    MessageScript &expectStarting(const QString &start, const QString &title, MessageIcon icon = MessageIcon::None);
    // Shorthand for a Yes/No question with the information icon.
    MessageScript &question(const QString &text, const QString &title, MessageAnswer answer);
    // Runs `action` while the box expected last waits for its answer (as
    // another desk may act while the operator reads).
    MessageScript &whileShown(std::function<void()> action);

    // True when every expected box came, in order, and no other box did.
    bool met() const;
    QString report() const;
    const QList<MessageRequest> &shown() const { return shown_; }

private:
    struct Expected {
        MessageRequest request;
        MessageAnswer answer;
        std::function<void()> action;
        bool textStartsOnly = false;
    };
    MessageAnswer respond(const MessageRequest &request);

    QList<Expected> expected_;
    QList<MessageRequest> shown_;
    QStringList problems_;
};

#define VERIFY_MESSAGES(script) QVERIFY2((script).met(), qPrintable((script).report()))
