#include "app/Shutdown.h"

#include "analytics/GoogleAnalytics.h"

#include "app/Principal.h"
#include "forms/Intercept.TForm.h"
#include "forms/UImg.h"
#include "data/BaseDados.h"
#include "errors/uAppException.h"
#include "platform/report/Fonts.h"
#include "platform/ui/Application.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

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
