#include "core/ui/qttranslations.h"
#include "core/ui/screenplacement.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace quorvel;

TEST(ScreenPlacement, PopUpsStayOnTheScreenArea)
{
    const QRect screen(0, 0, 1280, 800);
    const QSize picker(300, 400);
    struct Case
    {
        QPoint wanted;
        QPoint placed;
    };
    const Case cases[] = {
        {{100, 100}, {100, 100}},  // fits where wanted
        {{100, 700}, {100, 400}},  // near the bottom: moved up
        {{1200, 100}, {980, 100}}, // near the right edge: moved left
        {{1270, 790}, {980, 400}}, // the corner: both
        {{-50, -20}, {0, 0}},      // left of and above the area
    };
    for (const Case &c : cases)
        EXPECT_EQ(placeOnScreen(c.wanted, picker, screen), c.placed) << c.wanted.x() << "," << c.wanted.y();
    // Larger than the area: its top-left corner stays visible.
    EXPECT_EQ(placeOnScreen({500, 500}, QSize(2000, 1000), screen), QPoint(0, 0));
    // A second screen to the right.
    EXPECT_EQ(placeOnScreen({2500, 700}, picker, QRect(1280, 0, 1920, 1080)), QPoint(2500, 680));
}

TEST(QtTranslations, StandardButtonsSpeakChinese)
{
    ASSERT_TRUE(installQtChineseTranslations(qApp));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
}
