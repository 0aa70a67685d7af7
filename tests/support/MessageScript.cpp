/*
 * Plays the operator at message boxes from a queue of expected ones. The constructor installs a
 * responder that hands each box to respond(), which takes the front entry, compares it, runs its
 * action and gives its answer. Mismatches are gathered as text and fail nothing by themselves, so
 * a test has to check met() at its end; report() then tells what differed.
 */
#include "MessageScript.h"

namespace {

QString Describe(const MessageRequest &r)
{
    return QStringLiteral("[%1] \"%2\" icon %3 buttons %4")
        .arg(r.title, r.text)
        .arg(int(r.icon))
        .arg(int(r.buttons));
}

} // namespace

MessageScript::MessageScript()
{
    SetMessageResponder([this](const MessageRequest &request) { return respond(request); });
}

MessageScript::~MessageScript()
{
    SetMessageResponder({});
}

MessageScript &MessageScript::expect(const QString &text, const QString &title, MessageIcon icon,
                                     MessageButtons buttons, MessageAnswer answer)
{
    expected_.append({MessageRequest{text, title, icon, buttons}, answer, {}});
    return *this;
}

MessageScript &MessageScript::expectStarting(const QString &start, const QString &title, MessageIcon icon)
{
    expected_.append({MessageRequest{start, title, icon, MessageButtons::Ok}, MessageAnswer::Ok, {}, true});
    return *this;
}

MessageScript &MessageScript::question(const QString &text, const QString &title, MessageAnswer answer)
{
    return expect(text, title, MessageIcon::Information, MessageButtons::YesNo, answer);
}

MessageScript &MessageScript::whileShown(std::function<void()> action)
{
    // Belongs to the entry queued last, so at least one must have been queued before this call.
    expected_.last().action = std::move(action);
    return *this;
}

MessageAnswer MessageScript::respond(const MessageRequest &request)
{
    shown_.append(request);
    if (expected_.isEmpty()) {
        problems_ << QStringLiteral("unexpected box ") + Describe(request);
        return request.buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
    }
    // Taken off the queue before its action runs, so a box the action itself opens meets the
    // following entry.
    const Expected next = expected_.takeFirst();
    const MessageRequest &want = next.request;
    const bool textMet = next.textStartsOnly ? request.text.startsWith(want.text) : want.text == request.text;
    // A mismatch still uses up its entry and gives that entry's answer. With A and B expected and
    // B shown first, B is judged against A, and the next box against B.
    if (!textMet || want.title != request.title || want.icon != request.icon
        || want.buttons != request.buttons)
        problems_ << QStringLiteral("expected ") + Describe(want) + QStringLiteral(", got ") + Describe(request);
    if (next.action)
        next.action();
    return next.answer;
}

bool MessageScript::met() const
{
    return problems_.isEmpty() && expected_.isEmpty();
}

QString MessageScript::report() const
{
    QStringList lines = problems_;
    for (const Expected &missing : expected_)
        lines << QStringLiteral("box never shown ") + Describe(missing.request);
    return lines.join(u'\n');
}
