#include <QGuiApplication>

#include <gtest/gtest.h>

// Qt SQL loads its drivers through the application object; image and font code needs the
// GUI one. Tests run with QT_QPA_PLATFORM=offscreen.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                      : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
