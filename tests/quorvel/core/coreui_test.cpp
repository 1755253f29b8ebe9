#include "core/ui/dateedit.h"
#include "core/ui/qttranslations.h"
#include "core/ui/screenplacement.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QTest>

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

TEST(DateEdit, TypedDatesAreReadAndWrittenOutInFull)
{
    DateEdit edit;
    edit.show();
    edit.setFocus();
    QTest::keyClicks(&edit, QStringLiteral("2010-1-5"));
    EXPECT_EQ(edit.date(), QDate(2010, 1, 5));
    Q_EMIT edit.editingFinished();
    EXPECT_EQ(edit.text(), QStringLiteral("2010-01-05"));

    // Letters cannot be typed; text that is no date stays, marked, and gives no date.
    edit.clear();
    QTest::keyClicks(&edit, QStringLiteral("20x10"));
    EXPECT_EQ(edit.text(), QStringLiteral("2010"));
    EXPECT_FALSE(edit.hasReadableDate());
    EXPECT_FALSE(edit.toolTip().isEmpty());
    edit.setText(QStringLiteral("2010-2-30"));
    EXPECT_FALSE(edit.date().isValid());
    EXPECT_FALSE(edit.hasReadableDate());

    // The stored "no date" and an invalid date show an empty field, which is readable.
    edit.setDate(QDate(1900, 1, 1));
    EXPECT_TRUE(edit.text().isEmpty());
    EXPECT_TRUE(edit.hasReadableDate());
    EXPECT_TRUE(edit.toolTip().isEmpty());
    edit.setDate(QDate(2010, 12, 20));
    EXPECT_EQ(edit.text(), QStringLiteral("2010-12-20"));
}

TEST(DateEdit, CalendarOpensAtTheFieldsDateOrToday)
{
    DateEdit edit;
    edit.show();
    QCalendarWidget *calendar = edit.openCalendar();
    EXPECT_EQ(calendar->selectedDate(), QDate::currentDate());
    EXPECT_EQ(calendar->yearShown(), QDate::currentDate().year());
    calendar->parentWidget()->close();

    edit.setDate(QDate(2010, 12, 20));
    calendar = edit.openCalendar();
    EXPECT_EQ(calendar->selectedDate(), QDate(2010, 12, 20));
    EXPECT_EQ(calendar->monthShown(), 12);
    Q_EMIT calendar->clicked(QDate(2011, 3, 4));
    EXPECT_EQ(edit.date(), QDate(2011, 3, 4));
}
