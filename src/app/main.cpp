// The program's entry: the main window, the data module and the image module, in this order; then
// the message loop (RunProgram). A start-up failure ends the program before the main window is
// shown, with a non-zero exit status.

#include "app/Shutdown.h"
#include "platform/ui/Application.h"

int main(int argc, char** argv)
{
    ui::Application app(argc, argv);
    return RunProgram(app);
}
