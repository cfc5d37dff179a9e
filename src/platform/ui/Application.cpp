#include "platform/ui/Application.h"

#include "platform/rtl/Exceptions.h"
#include "platform/ui/Dialogs.h"

#include <QDebug>
#include <QFontDatabase>

namespace ui {

namespace {
Application* g_app = nullptr;

// Warnings of the framework that report no fault, which a user reads as one: the runtime folder
// that Qt picks itself when the session names none, and the window-less platform's "cannot raise
// a window" whenever a window is shown.
const char* const kHarmless[] = {"QStandardPaths: XDG_RUNTIME_DIR not set", "This plugin does not support raise()"};
QtMessageHandler g_nextHandler = nullptr;

void dropHarmless(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg)
        for (const char* h : kHarmless)
            if (message.startsWith(QLatin1String(h)))
                return;
    g_nextHandler(type, context, message);
}

// Installed before the application object is made: the first warning comes while it is.
int& withHarmlessWarningsDropped(int& argc)
{
    if (!g_nextHandler)
        g_nextHandler = qInstallMessageHandler(dropHarmless);
    return argc;
}
}  // namespace

Application::Application(int& argc, char** argv) : QApplication(withHarmlessWarningsDropped(argc), argv)
{
    g_app = this;
}

Application::~Application()
{
    if (fontLoader_.joinable())
        fontLoader_.join();
    if (g_app == this)
        g_app = nullptr;
}

void Application::LoadFontsInBackground()
{
    // The font database is thread-safe; whoever needs it first waits for the reading under way.
    if (!fontLoader_.joinable())
        fontLoader_ = std::thread([] { QFontDatabase::families(); });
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

void Application::Terminate(int exitStatus)
{
    terminated_ = true;
    if (exitStatus_ == 0)
        exitStatus_ = exitStatus;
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
