#include <QApplication>

#include <gtest/gtest.h>

// One main for every test program: Qt SQL loads its drivers through the application object,
// and widget tests need a QApplication. Tests run on the offscreen platform unless told otherwise.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
