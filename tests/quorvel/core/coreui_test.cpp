/*
 * Exercises small interface pieces. placeOnScreen clamps a pop-up into a screen area, and the Qt
 * Chinese translations are installed and checked. DateEdit's typing, display and calendar are
 * tested, and EventListPanel is driven through an in-memory subclass. MemoryEventPage answers the
 * panel's requests for year nodes, kind nodes and per-node listers from a plain list of events. It
 * records each node kind asked for, and can withdraw a search by returning no lister. This lets
 * the test follow how the panel builds its tree, fills its table and keeps the chosen event across
 * node changes.
 */
#include "core/ui/dateedit.h"
#include "core/ui/eventlistpanel.h"
#include "core/ui/qttranslations.h"
#include "core/ui/screenplacement.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QLabel>
#include <QTableWidget>
#include <QTreeWidget>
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
    // Each pop-up moves only as far as needed to fit. x is clamped to at most 1280 - 300 = 980 and
    // y to at most 800 - 400 = 400. Negative coordinates are raised to the area's top-left corner.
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
    // Installation must report success before the translated button text is looked up in the
    // QPlatformTheme context.
    ASSERT_TRUE(installQtChineseTranslations(qApp));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
}

TEST(DateEdit, TypedDatesAreReadAndWrittenOutInFull)
{
    // The editor is shown and focused so the simulated keys reach it as they would from a user.
    DateEdit edit;
    edit.show();
    edit.setFocus();
    QTest::keyClicks(&edit, QStringLiteral("2010-1-5"));
    EXPECT_EQ(edit.date(), QDate(2010, 1, 5));
    // Emitting editingFinished directly triggers the rewrite done after editing: 2010-1-5 becomes
    // 2010-01-05.
    Q_EMIT edit.editingFinished();
    EXPECT_EQ(edit.text(), QStringLiteral("2010-01-05"));

    // Letters cannot be typed; text that is no date stays, marked, and gives no date.
    edit.clear();
    QTest::keyClicks(&edit, QStringLiteral("20x10"));
    // The x key is rejected, so "20x10" leaves "2010", which is not yet a whole date.
    EXPECT_EQ(edit.text(), QStringLiteral("2010"));
    EXPECT_FALSE(edit.hasReadableDate());
    EXPECT_FALSE(edit.toolTip().isEmpty());
    // setText bypasses the key filter. 2010-2-30 has the right shape but names no real day, so it
    // gives no date and is not readable.
    edit.setText(QStringLiteral("2010-2-30"));
    EXPECT_FALSE(edit.date().isValid());
    EXPECT_FALSE(edit.hasReadableDate());

    // The stored "no date" and an invalid date show an empty field, which is readable.
    edit.setDate(QDate(1900, 1, 1));
    EXPECT_TRUE(edit.text().isEmpty());
    EXPECT_TRUE(edit.hasReadableDate());
    // Clearing the text also clears the tooltip that the unreadable text had set.
    EXPECT_TRUE(edit.toolTip().isEmpty());
    edit.setDate(QDate(2010, 12, 20));
    EXPECT_EQ(edit.text(), QStringLiteral("2010-12-20"));
}

TEST(DateEdit, CalendarOpensAtTheFieldsDateOrToday)
{
    DateEdit edit;
    edit.show();
    // openCalendar returns the calendar inside its pop-up. With an empty field it opens on today,
    // and closing its parent ends that pop-up before the next open.
    QCalendarWidget *calendar = edit.openCalendar();
    EXPECT_EQ(calendar->selectedDate(), QDate::currentDate());
    EXPECT_EQ(calendar->yearShown(), QDate::currentDate().year());
    calendar->parentWidget()->close();

    edit.setDate(QDate(2010, 12, 20));
    calendar = edit.openCalendar();
    EXPECT_EQ(calendar->selectedDate(), QDate(2010, 12, 20));
    EXPECT_EQ(calendar->monthShown(), 12);
    // A click on a day writes that day into the field.
    Q_EMIT calendar->clicked(QDate(2011, 3, 4));
    EXPECT_EQ(edit.date(), QDate(2011, 3, 4));
}

namespace {

// A page over a list of events kept in memory: (id, year, kind, name).
class MemoryEventPage : public EventListPanel
{
public:
    struct Event
    {
        int id;
        QString year;
        QString kind;
        QString name;
    };
    QList<Event> events;
    // When false, a Search node gets no lister, which the panel treats as a withdrawn search.
    bool searchAnswered = true;
    QString searched;
    // Records the kind of each node a lister was asked for, in order, so the test can count the
    // panel's requests.
    QList<EventListNode::Kind> asked;

    MemoryEventPage()
        : EventListPanel({QStringLiteral("近30次考核"), QStringLiteral("历史考核"), QStringLiteral("搜索")},
                         {{QStringLiteral("序号"), QStringLiteral("年"), QStringLiteral("名称")}, {50}, 2, {}})
    {
        // The footer's %1 receives the listed count, so three events give "共 3 次".
        setFooterFormat(QStringLiteral("共 %1 次"));
    }

protected:
    // Years come back in the order first met, without duplicates: events of 2010, 2011 and 2011
    // give 2010, 2011. The history node gets one child per year.
    QStringList yearNodes() override
    {
        QStringList years;
        for (const Event &e : std::as_const(events))
            if (!years.contains(e.year))
                years << e.year;
        return years;
    }
    // Each year node gets these two kind children, which is why the 2012 node has two.
    QStringList kindNodes() const override { return {QStringLiteral("干部"), QStringLiteral("班子")}; }
    // Returns a function that lists events when called, capturing the node by value. Recent and
    // History list every event, and Search lists those whose name contains searched. A Year node
    // lists its year's events, and a kind node under a year lists that year's events of that kind.
    std::optional<Lister> listerFor(const EventListNode &node) override
    {
        asked << node.kind;
        if (node.kind == EventListNode::Kind::Search && !searchAnswered)
            return std::nullopt;
        return [this, node] {
            std::vector<EventListEntry> rows;
            for (const Event &e : std::as_const(events)) {
                const bool wanted =
                    node.kind == EventListNode::Kind::Recent || node.kind == EventListNode::Kind::History
                    || (node.kind == EventListNode::Kind::Search && e.name.contains(searched))
                    || (node.year == e.year && (node.kind == EventListNode::Kind::Year || node.kindText == e.kind));
                if (wanted)
                    rows.push_back({e.id, {e.year, e.name}});
            }
            return rows;
        };
    }
    // Runs the work at once, with nothing wrapped around it.
    void guarded(const std::function<void()> &work) override { work(); }
};

} // namespace

TEST(EventListPanel, TreeNodesListTheirEventsAndTheListKeepsItsChoice)
{
    MemoryEventPage page;
    page.events = {{7, QStringLiteral("2010"), QStringLiteral("干部"), QStringLiteral("甲测评")},
                   {8, QStringLiteral("2011"), QStringLiteral("班子"), QStringLiteral("乙测评")},
                   {9, QStringLiteral("2011"), QStringLiteral("干部"), QStringLiteral("丙测评")}};
    EXPECT_FALSE(page.listOpened());
    // The first activate opens the list from the Recent node, so all three events are listed.
    page.activate();
    EXPECT_TRUE(page.listOpened());
    ASSERT_EQ(page.list()->rowCount(), 3);
    EXPECT_EQ(page.list()->item(1, 0)->text(), QStringLiteral("2"));
    EXPECT_EQ(page.list()->item(1, 2)->text(), QStringLiteral("乙测评"));
    EXPECT_EQ(page.eventIdAt(1), 8);
    EXPECT_EQ(page.historyNode()->childCount(), 2);
    ASSERT_NE(page.node({QStringLiteral("历史考核"), QStringLiteral("2011"), QStringLiteral("班子")}), nullptr);
    EXPECT_EQ(page.findChild<QLabel *>(QStringLiteral("footer"))->text(), QStringLiteral("共 3 次"));

    // The 2011 year node lists events 8 and 9; choosing row 1 makes 9 the current event.
    page.applyNode(page.node({QStringLiteral("历史考核"), QStringLiteral("2011")}));
    ASSERT_EQ(page.list()->rowCount(), 2);
    page.list()->setCurrentCell(1, 0);
    EXPECT_EQ(page.currentEventId(), 9);
    page.applyNode(page.node({QStringLiteral("历史考核"), QStringLiteral("2011"), QStringLiteral("干部")}));
    ASSERT_EQ(page.list()->rowCount(), 1);
    EXPECT_EQ(page.currentEventId(), 9); // the chosen event stays chosen where it is listed

    // A withdrawn search leaves the list as it was; an answered one lists its events.
    page.searchAnswered = false;
    // With no lister for the search, the one-row list from the kind node stays.
    page.applyNode(page.node({QStringLiteral("搜索")}));
    EXPECT_EQ(page.list()->rowCount(), 1);
    page.searchAnswered = true;
    page.searched = QStringLiteral("乙");
    page.applyNode(page.node({QStringLiteral("搜索")}));
    ASSERT_EQ(page.list()->rowCount(), 1);
    EXPECT_EQ(page.currentEventId(), 8);

    // A new year shows up on the next entry; the list is read again with the last choice.
    page.events.append({10, QStringLiteral("2012"), QStringLiteral("班子"), QStringLiteral("乙班子测评")});
    page.activate();
    EXPECT_EQ(page.historyNode()->childCount(), 3);
    EXPECT_EQ(page.node({QStringLiteral("历史考核"), QStringLiteral("2012")})->childCount(), 2);
    EXPECT_EQ(page.list()->rowCount(), 4);
    EXPECT_EQ(page.asked.first(), EventListNode::Kind::Recent);
    page.openIfNotYet(); // already open: nothing is asked
    // Six requests: the first activate, the year node, the kind node, both searches and the second
    // activate. openIfNotYet added none.
    EXPECT_EQ(page.asked.size(), 6);
}
