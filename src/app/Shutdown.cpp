#include "app/Shutdown.h"

#include "analytics/GoogleAnalytics.h"

#include "app/Principal.h"
#include "forms/Intercept.TForm.h"
#include "forms/UImg.h"
#include "data/BaseDados.h"
#include "errors/uAppException.h"
#include "platform/report/Fonts.h"
#include "platform/ui/Application.h"

void PrepareApplication(ui::Application& app)
{
    app.setApplicationName(QStringLiteral("quorvex23"));
    report::InstallFontSubstitutions();
    app.setQuitOnLastWindowClosed(false);
    SetPageViewHook([](const QString& className) { Analytics()->PageView(className, className); });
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
