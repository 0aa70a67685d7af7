#pragma once

#include <QString>
#include <stdexcept>

// A source that cannot be read at all: no Jet book, no readable file.
class ImportFailure : public std::runtime_error {
public:
    explicit ImportFailure(const QString &text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString &text() const { return text_; }

private:
    QString text_;
};
