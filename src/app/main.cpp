// The program's entry: the main window, the data module and the image module, in this order; then
// the message loop. A start-up failure ends the program before the main window is shown.

#include "app/Principal.h"
#include "app/Shutdown.h"
#include "forms/UImg.h"
#include "data/BaseDados.h"
#include "platform/ui/Application.h"

#include <QGuiApplication>
#include <QScreen>

int main(int argc, char** argv)
{
    ui::Application app(argc, argv);
    PrepareApplication(app);
    auto* principal = new TFrmPrincipal();
    EndOnStopSignals(app, principal);
    new Tdm(&app);
    if (app.Terminated()) {
        Finalize(principal);
        return 0;
    }
    new TDMImg(&app);
    // Fill the screen also where no window manager honours the maximised state.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        principal->setGeometry(screen->availableGeometry());
    principal->showMaximized();
    const int rc = app.exec();
    Finalize(principal);
    return rc;
}
