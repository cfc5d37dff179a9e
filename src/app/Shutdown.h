#pragma once
// The program's run, its start-up settings and the shutdown order, shared by the program and its
// tests.

class TFrmPrincipal;
namespace ui {
class Application;
}

// Application name, fonts, the framework's translations for the regional settings the program works
// with (Brazilian: its dialogs in Portuguese), and the forms' page views sent to the analytics client.
void PrepareApplication(ui::Application& app);
// The program on the application object, as main() runs it: the main window, the data module and
// the image module, in this order; then the message loop until the program is asked to end; then
// the shutdown below. A start-up failure ends it before the main window is shown. Its exit status:
// non-zero when it ends because it could not start, else 0.
int RunProgram(ui::Application& app);
// SIGINT and SIGTERM end the program as closing its main window does (the message loop ends, the
// shutdown below closes the connections, exit status 0); an attach or a statement running then is
// given up first. Before the first connection.
void EndOnStopSignals(ui::Application& app);
// Destroys, in order: the main window (which disconnects the accounting database), the data
// module, the hidden error-handler form and the image module; clears the data module's globals.
void Finalize(TFrmPrincipal* principal);
