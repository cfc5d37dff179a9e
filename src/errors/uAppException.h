#pragma once
// The application-wide error handler: every exception that no code catches ends here and is shown
// as one Portuguese message box.

#include <QWidget>
#include <exception>

class TfrmAppException : public QWidget {
    Q_OBJECT
public:
    explicit TfrmAppException(QWidget* parent = nullptr);
    // The application's exception event: shows at most one message box and returns.
    void AppException(QObject* Sender, const std::exception& E);
};

extern TfrmAppException* frmAppException;

// Creates the hidden handler form once and makes AppException the application's exception event.
void InstallAppExceptionHandler();
