#include "app/Shutdown.h"

#include "analytics/GoogleAnalytics.h"

#include "app/Principal.h"
#include "forms/Intercept.TForm.h"
#include "forms/UImg.h"
#include "data/BaseDados.h"
#include "errors/uAppException.h"
#include "platform/db/StopSignals.h"
#include "platform/report/Fonts.h"
#include "platform/ui/Application.h"

#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QSocketNotifier>
#include <QTranslator>
#include <unistd.h>

namespace {

// The framework's own dialogs (print, files, the buttons of message boxes) in Portuguese, as the
// program's texts are, when the regional settings are Brazilian.
void loadFrameworkTranslations(ui::Application& app)
{
    const QLocale locale;
    if (locale.language() != QLocale::Portuguese || locale.territory() != QLocale::Brazil)
        return;
    const QString name = QStringLiteral("frameworkTranslations");
    if (app.findChild<QTranslator*>(name, Qt::FindDirectChildrenOnly))
        return;
    auto* translator = new QTranslator(&app);
    translator->setObjectName(name);
    if (translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(translator);
    else
        delete translator;  // not installed: the dialogs stay in English
}

}  // namespace

void PrepareApplication(ui::Application& app)
{
    app.setApplicationName(QStringLiteral("quorvex23"));
    loadFrameworkTranslations(app);
    report::InstallFontSubstitutions();
    app.LoadFontsInBackground();
    app.setQuitOnLastWindowClosed(false);
    SetPageViewHook([](const QString& className) { Analytics()->PageView(className, className); });
}

int RunProgram(ui::Application& app)
{
    PrepareApplication(app);
    auto* principal = new TFrmPrincipal();
    EndOnStopSignals(app);
    new Tdm(&app);
    // a stop signal during the start: the program ends as asked, nothing more is shown
    if (app.Terminated() || db::StopRequested()) {
        Finalize(principal);
        return app.ExitStatus();
    }
    new TDMImg(&app);
    // Fill the screen also where no window manager honours the maximised state.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        principal->setGeometry(screen->availableGeometry());
    principal->showMaximized();
    const int rc = app.exec();
    Finalize(principal);
    return app.ExitStatus() != 0 ? app.ExitStatus() : rc;
}

void EndOnStopSignals(ui::Application& app)
{
    const int fd = db::ReportStopSignals();
    if (fd < 0)
        return;
    // once per application object
    const QString name = QStringLiteral("stopSignals");
    if (app.findChild<QSocketNotifier*>(name, Qt::FindDirectChildrenOnly))
        return;
    auto* notifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, &app);
    notifier->setObjectName(name);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [fd, &app] {
        char drained[16];
        while (::read(fd, drained, sizeof drained) > 0) {
        }
        // Before the message loop runs main() leaves at once; a message box shown meanwhile has a
        // loop of its own, which quit() leaves alone and exit() ends.
        app.Terminate();
        if (FrmPrincipal)
            FrmPrincipal->close();
        QCoreApplication::exit(0);
    });
}

void Finalize(TFrmPrincipal* principal)
{
    delete principal;
    if (ui::Application* app = ui::Application::Instance())
        app->ReleaseComponents();
    delete dm;
    ReleaseAppExceptionHandler();
    delete DMImg;
    ClearDataModuleGlobals();
    // the analytics client goes last; its release waits for hits in flight
    ReleaseAnalytics();
}
