/*
 * Tests EvaluateeListEdit, an in-memory evaluatee list that needs no database, and
 * EventItems::mayOpen, which decides whether an event item may open, on each available engine. The
 * list test drives one EvaluateeListEdit through load, set, move, append and remove, checking
 * changed() after each group of edits. The items test saves one event with saveEvent and asks
 * mayOpen about several captions, with and without that event.
 */
#include "database/database.h"
#include "evaluation/evaluateelistedit.h"
#include "evaluation/eventitems.h"
#include "evaluation/eventsave.h"
#include "eventfixture.h"

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

// Formats each row as name:page:id, so a whole list can be compared in one assertion.
QStringList described(const EvaluateeListEdit &edit)
{
    QStringList rows;
    for (const Evaluatee &e : edit.list())
        rows << u"%1:%2:%3"_s.arg(e.name).arg(e.pageNo).arg(e.id);
    return rows;
}

} // namespace

TEST(EvaluateeListEdit, EditsMarkTheListChangedOnlyWhenSomethingChanges)
{
    EvaluateeListEdit edit;
    // Loading sets the baseline: it does not by itself mark the list changed.
    edit.load({{7, u"甲"_s, 0, 1}, {8, u"乙"_s, 0, 1}});
    EXPECT_FALSE(edit.changed());
    edit.setName(0, u"甲"_s);
    edit.setPage(1, 1);
    edit.remove(5);
    EXPECT_FALSE(edit.changed()) << "the same values, or a row that is not there";

    int movedTo = -1;
    // -1 stands for no selected row. The move is refused and the outcome carries the message shown
    // to the user.
    const Outcome none = edit.move(-1, -1, &movedTo);
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.message, u"请在列表中选中要移动的干部。"_s);
    // Moving the first row up still succeeds, but the row stays at 0 and the list is not marked
    // changed.
    EXPECT_TRUE(edit.move(0, -1, &movedTo).ok); // past the top: nothing moves
    EXPECT_EQ(movedTo, 0);
    EXPECT_FALSE(edit.changed());

    EXPECT_TRUE(edit.move(1, -1, &movedTo).ok);
    EXPECT_EQ(movedTo, 0);
    EXPECT_EQ(described(edit), (QStringList{u"乙:1:8"_s, u"甲:1:7"_s}));
    EXPECT_TRUE(edit.changed());

    // Typed names continue the last sheet of three places; a blank line is a blank name.
    edit.appendNames({u"丙"_s, QString(), u"丁"_s}, 3);
    EXPECT_EQ(described(edit), (QStringList{u"乙:1:8"_s, u"甲:1:7"_s, u"丙:1:0"_s, u":2:0"_s, u"丁:2:0"_s}));
    edit.setName(3, u"戊"_s);
    edit.setPage(4, 3);
    // Removing a row does not renumber pages: 戊 keeps page 2 and 丁 keeps page 3.
    edit.remove(0);
    EXPECT_EQ(described(edit), (QStringList{u"甲:1:7"_s, u"丙:1:0"_s, u"戊:2:0"_s, u"丁:3:0"_s}));
    // Loading the current list again clears the changed flag.
    edit.load(edit.list());
    EXPECT_FALSE(edit.changed());
}

class EventItemsTest : public ::testing::TestWithParam<DbEngine>
{
protected:
    EventDatabase base{GetParam()};
    Database &db = base.db();
};

TEST_P(EventItemsTest, ItemsNeedASavedEventAndInputNeedsAnEvaluatee)
{
    addForm(db, u"干部表"_s, 1, 10);
    EventDraft draft;
    draft.event.cpmc = u"测评"_s;
    draft.event.cplb = u"干部测评"_s;
    draft.formName = u"干部表"_s;
    const int id = saveEvent(db, draft).eventId;
    ASSERT_NE(id, 0);
    // eventId 0 stands for an unsaved event. An empty refusal means the item may open.
    const struct
    {
        int eventId;
        QString caption;
        QString refusal;
    } cases[] = {
        {0, u"测评基本信息"_s, QString()},
        {0, u"得分汇总"_s, u"请先选择设置测评基本信息！"_s},
        {id, u"得票录入"_s, u"请先选择测评对象！"_s},
        {id, u"得票/得分统计"_s, QString()},
    };
    for (const auto &c : cases) {
        const Outcome entry = EventItems::mayOpen(db, c.eventId, c.caption);
        EXPECT_EQ(entry.ok, c.refusal.isEmpty()) << c.caption.toStdString();
        EXPECT_EQ(entry.message, c.refusal) << c.caption.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, EventItemsTest, ::testing::ValuesIn(availableEngines()), engineName);
