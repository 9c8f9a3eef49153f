/*
 * Runs every test headless: it picks the offscreen platform unless one is already set, then sets
 * up the application and startup before Google Test parses the arguments.
 */
#include "app/DovraApplication.h"
#include "app/Startup.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    dovra::DovraApplication app(argc, argv);
    dovra::Startup::setUpApplication();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
