/*
 * Starts a GUI test program under the program's own application object, with pt_BR settings and,
 * unless the environment names a platform, Qt's offscreen one, so no display is needed.
 */
#include "support/TestSupport.h"

#include "platform/ui/Application.h"
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    test::UseBrazilianSettings();
    // Qt reads the platform when the application object is made, so the default must be set first;
    // an explicit QT_QPA_PLATFORM from the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::Application app(argc, argv);
    return RUN_ALL_TESTS();
}
