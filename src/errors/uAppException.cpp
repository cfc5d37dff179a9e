#include "errors/uAppException.h"

#include "platform/rtl/Exceptions.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

TfrmAppException* frmAppException = nullptr;

TfrmAppException::TfrmAppException(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmAppException"));
    setWindowTitle(QStringLiteral("frmAppException"));
    resize(234, 160);
}

void TfrmAppException::AppException(QObject*, const std::exception& E)
{
    const auto* re = dynamic_cast<const rtl::Exception*>(&E);
    const QString M = re ? re->Message() : QString::fromUtf8(E.what());
    if (M.isEmpty())
        return;
    ui::ShowMessageBox(QStringLiteral("O seguinte erro ocorreu...\rErro:") + M, QStringLiteral("Atenção"),
                       ui::MsgIcon::Information);
}

void InstallAppExceptionHandler()
{
    ui::Application* app = ui::Application::Instance();
    if (!app)
        return;
    if (!frmAppException) {
        frmAppException = new TfrmAppException();
        QObject::connect(app, &QObject::destroyed, [] { frmAppException = nullptr; });
    }
    app->OnException = [](const std::exception& e) {
        if (frmAppException)
            frmAppException->AppException(nullptr, e);
    };
}
