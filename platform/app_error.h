#pragma once
#include <QString>
#include <stdexcept>

namespace korva {

// A failure with a message meant for the user (the program's own texts).
class AppError : public std::runtime_error {
public:
    explicit AppError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// The message of any exception as text.
inline QString messageOf(const std::exception& e) { return QString::fromUtf8(e.what()); }

} // namespace korva
