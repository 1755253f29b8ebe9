#include <QGuiApplication>

#include <gtest/gtest.h>

// Painting and settings need an application object.
int main(int argc, char *argv[])
{
    // Without a display (test discovery, CI) the tests draw offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
