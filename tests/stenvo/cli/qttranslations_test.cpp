/*
 * Checks that installing the Qt Chinese translations changes the text of Qt's standard buttons.
 */
#include "qttranslations.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

TEST(QtTranslations, StandardButtonsSpeakChinese)
{
    // Before installation the text must still be the English source, so the later checks prove the
    // installed translator made the change.
    ASSERT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    ASSERT_TRUE(stenvo::installQtChineseTranslations(*QCoreApplication::instance()));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "OK"), QStringLiteral("确定"));
}
