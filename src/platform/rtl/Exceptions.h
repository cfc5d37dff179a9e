#pragma once
// The exception family the program's code raises and the application-wide handler tells apart.

#include <QString>
#include <exception>
#include <string>

namespace rtl {

class Exception : public std::exception {
public:
    explicit Exception(QString message) : message_(std::move(message)), utf8_(message_.toStdString()) {}
    ~Exception() override = default;
    const QString& Message() const { return message_; }
    const char* what() const noexcept override { return utf8_.c_str(); }
    virtual const char* ClassName() const { return "Exception"; }

private:
    QString message_;
    std::string utf8_;
};

// A silent abort: callers stop what they were doing and nobody shows a message.
class EAbort : public Exception {
public:
    EAbort() : Exception(QStringLiteral("Operation aborted")) {}
    const char* ClassName() const override { return "EAbort"; }
};

// Text that is not a number, date or time in the expected form.
class EConvertError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const override { return "EConvertError"; }
};

// Kept for the error handler's decision table; nothing in the program raises it (no signal handler
// turns crashes into exceptions).
class EAccessViolation : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const override { return "EAccessViolation"; }
};

// Raises the silent abort.
[[noreturn]] void Abort();

}  // namespace rtl
