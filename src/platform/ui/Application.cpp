#include "platform/ui/Application.h"

#include "platform/rtl/Exceptions.h"
#include "platform/ui/Dialogs.h"

#include <QDebug>

namespace ui {

namespace {
Application* g_app = nullptr;
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    g_app = this;
}

Application::~Application()
{
    if (g_app == this)
        g_app = nullptr;
}

Application* Application::Instance()
{
    return g_app;
}

void Application::HandleException(const std::exception& e)
{
    if (dynamic_cast<const rtl::EAbort*>(&e))
        return;
    try {
        if (OnException) {
            OnException(e);
            return;
        }
        const auto* re = dynamic_cast<const rtl::Exception*>(&e);
        ShowMessageBox(re ? re->Message() : QString::fromUtf8(e.what()), applicationName(), MsgIcon::Error);
    } catch (...) {
        // the handler itself must never bring the program down
        qWarning() << "exception handler failed";
    }
}

QObject* Application::Components()
{
    if (!components_)
        components_ = new QObject(this);
    return components_;
}

void Application::ReleaseComponents()
{
    delete components_;
    components_ = nullptr;
}

void Application::Terminate()
{
    terminated_ = true;
    quit();
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        HandleException(e);
    } catch (...) {
        HandleException(rtl::Exception(QStringLiteral("Erro desconhecido")));
    }
    return false;
}

void Guarded(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        if (Application* app = Application::Instance())
            app->HandleException(e);
        else
            qWarning() << "unhandled exception:" << e.what();
    }
}

}  // namespace ui
