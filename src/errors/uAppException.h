#pragma once
// The application-wide error handler: every exception that no code catches ends here and is shown
// as at most one Portuguese message box. Database and data-layer texts become the system's own
// messages, structural errors (missing tables, columns, fields, changed field types) are shown as
// "ERRO DE ESTRUTURA", a lost server connection reconnects the accounting database, and access
// violations stay hidden unless a debugger is attached. Nothing is logged or sent anywhere.

#include "platform/db/DbErrors.h"
#include "platform/ui/Dialogs.h"

#include "forms/Intercept.TForm.h"

#include <QWidget>
#include <exception>

// Error of a connection made with the InterBase components, with the server's numeric error code
// (335544xxx). No such connection exists in this program; the handler still tells it apart.
class EIBInterBaseError : public db::EDatabaseError {
public:
    EIBInterBaseError(QString message, int ibErrorCode, int sqlCode = 0)
        : db::EDatabaseError(std::move(message)), ibErrorCode_(ibErrorCode), sqlCode_(sqlCode) {}
    const char* ClassName() const override { return "EIBInterBaseError"; }
    int IBErrorCode() const { return ibErrorCode_; }
    int SQLCode() const { return sqlCode_; }

private:
    int ibErrorCode_;
    int sqlCode_;
};

// Error of a connection of the second kind the suite uses; a database error. Nothing here raises it.
class EFDException : public db::EDatabaseError {
public:
    using db::EDatabaseError::EDatabaseError;
    const char* ClassName() const override { return "EFDException"; }
};

// What the handler shows for one exception. An empty text means nothing is shown.
struct AppExceptionMessage {
    QString caption;
    QString text;
    ui::MsgIcon icon = ui::MsgIcon::Information;
    bool reconnect = false;  // reconnect the accounting database after showing it
};

// The decision alone (no box, no reconnection); `debuggerAttached` decides the access violations.
AppExceptionMessage DecideAppException(const std::exception& E, bool debuggerAttached);
// The text for an InterBase server error code; empty for a code without one.
QString TrataErroIB(int code, const QString& M);
// Whether a tracer (a debugger) is attached to this process.
bool DebuggerAttached();
// The tracer's process id in the text of /proc/<pid>/status; 0 for none.
int TracerPid(const QByteArray& procStatus);

// The hidden handler form: no components, never shown (so it never records a page view).
class TfrmAppException : public TForm<QWidget> {
    Q_OBJECT
public:
    explicit TfrmAppException(QWidget* parent = nullptr);
    // The application's exception event: shows at most one message box (after a lost connection
    // also reconnects) and returns. Never raises.
    void AppException(QObject* Sender, const std::exception& E);

private:
    void Reconnect();
    bool reconnecting_ = false;
};

extern TfrmAppException* frmAppException;

// Creates the hidden handler form once and makes AppException the application's exception event.
void InstallAppExceptionHandler();
// Frees the handler form at the end of the program (after the data module); exceptions then take
// the application's own default.
void ReleaseAppExceptionHandler();
