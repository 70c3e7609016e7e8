// Test entry: a headless Qt application (fonts, images and sockets need one),
// then GoogleTest; or a child a test started (pgtest::runChild).
#include "tests/support/PlumgroveTest.h"

#include <QtGui/QGuiApplication>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("TZ", "UTC", 0);
    if (auto code = pgtest::runAsChild(argc, argv))
        return *code;
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
