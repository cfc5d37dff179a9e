#pragma once
// Start-up settings and the shutdown order shared by the program and its tests.

class TFrmPrincipal;
namespace ui {
class Application;
}

// Application name, fonts, the framework's translations for the regional settings the program works
// with (Brazilian: its dialogs in Portuguese), and the forms' page views sent to the analytics client.
void PrepareApplication(ui::Application& app);
// SIGINT and SIGTERM end the program as closing its main window does (the message loop ends, the
// shutdown below closes the connections, exit status 0). Before the first connection.
void EndOnStopSignals(ui::Application& app, TFrmPrincipal* principal);
// Destroys, in order: the main window (which disconnects the accounting database), the data
// module, the hidden error-handler form and the image module; clears the data module's globals.
void Finalize(TFrmPrincipal* principal);
