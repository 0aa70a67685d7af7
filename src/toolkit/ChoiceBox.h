#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// A small box that asks the operator to pick one of a few options, as every
// box that tests answer goes through one function: a real modal dialog with
// one radio button per option and OK and Cancel, or, in tests, a stand-in.
struct ChoiceRequest {
    QString title;
    QString text;
    QStringList options;
    int proposed = 0; // the option ticked when the box opens
};

// The option chosen, or -1 when the operator cancelled.
int ChooseOne(const ChoiceRequest &request);

using ChoiceResponder = std::function<int(const ChoiceRequest &)>;
// Replaces the real box; an empty responder restores it.
void SetChoiceResponder(ChoiceResponder responder);
