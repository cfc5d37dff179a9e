/*
 * Starts a console test program: Google Test first, then a Qt core application, then pt_BR
 * settings, then every test.
 */
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    test::UseBrazilianSettings();
    return RUN_ALL_TESTS();
}
