#pragma once
// Errors of the report engine: a layout that does not load, a name or field that does not exist, a
// display format that cannot be applied, a file that cannot be written. The message always names the
// component, field or path at fault.

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SafeFile.h"

namespace report {

class EReportError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
    const char* ClassName() const override { return "EReportError"; }
};

[[noreturn]] inline void ReportError(const QString& message)
{
    throw EReportError(message);
}

// A file that could not be written, and why (rtl::SafeFile's words).
inline QString WriteFailedText(const QString& path, const QString& why)
{
    return QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(path, why);
}
[[noreturn]] inline void WriteFailed(const QString& path, const QString& why)
{
    ReportError(WriteFailedText(path, why));
}

// Why the name `path` may not be written over, `file` being the file it stands for (rtl::FollowLinks),
// as the message that refuses it ("Não foi possível gravar o arquivo \"...\": ele já existe e é
// somente leitura; foi deixado como está."); empty when it may be.
inline QString CannotReplaceText(const QString& path, const QString& file)
{
    const QString what = rtl::CannotReplace(file);
    return what.isEmpty() ? QString() : WriteFailedText(path, rtl::CannotReplaceCause(what)) + u'.';
}

}  // namespace report
