#include "app/Shutdown.h"

#include "analytics/GoogleAnalytics.h"

#include "app/Principal.h"
#include "app/UImg.h"
#include "data/BaseDados.h"
#include "errors/uAppException.h"
#include "platform/db/StopSignals.h"
#include "platform/report/Fonts.h"
#include "platform/ui/Application.h"

#include <QPointer>
#include <QSocketNotifier>
#include <unistd.h>

void PrepareApplication(ui::Application& app)
{
    app.setApplicationName(QStringLiteral("quorvex23"));
    report::InstallFontSubstitutions();
    app.setQuitOnLastWindowClosed(false);
}

void EndOnStopSignals(ui::Application& app, TFrmPrincipal* principal)
{
    const int fd = db::ReportStopSignals();
    if (fd < 0)
        return;
    auto* notifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [fd, &app, window = QPointer<TFrmPrincipal>(principal)] {
        char drained[16];
        while (::read(fd, drained, sizeof drained) > 0) {
        }
        // Also when it comes before the message loop runs (main() then leaves at once).
        app.Terminate();
        if (window)
            window->close();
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
