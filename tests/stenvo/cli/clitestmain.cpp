#include <QCoreApplication>

#include <gtest/gtest.h>

// Picture loading goes through Qt's image plugins, which need an application object.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
