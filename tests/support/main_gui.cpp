#include "support/TestSupport.h"

#include "platform/ui/Application.h"
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::Application app(argc, argv);
    test::UseBrazilianSettings();
    return RUN_ALL_TESTS();
}
