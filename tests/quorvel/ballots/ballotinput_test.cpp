/*
 * Exercises BallotInputSession and the static helpers of BallotInput against each available
 * database engine. It covers how a chosen category carries from one ballot to the next, the eight
 * counter texts, and pasting lines with a position rule. A second suite needs no database and
 * checks refusal texts, header texts, category names and how keys are classified. Each
 * parameterised test gets a fresh BallotDatabase with 2 evaluatees, sheets of 2 and 3 indicators.
 */
#include "ballotfixture.h"
#include "ballots/ballotinput.h"
#include "ballots/ballotinputsession.h"
#include "core/progress.h"
#include "database/database.h"

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

class BallotInputTest : public ::testing::TestWithParam<DbEngine>
{
protected:
    // Members are built in declaration order, so `base` must stay above `db`, which refers into
    // it.
    BallotDatabase base{GetParam()};
    Database &db = base.db();
};

TEST_P(BallotInputTest, ACategoryChosenForTheTypedBallotAppliesToTheFollowingOnes)
{
    BallotInputSession session(db, base.eventId(), base.sheets().value(0));
    EXPECT_EQ(session.show(1).category, 1); // a new window starts on category 1

    // The clerk picks category 2 while typing ballot 1: it is stored with it, and ballot 2 starts on it.
    session.chooseCategory(2);
    // The second argument is the category: "AB" is stored as ballot 1 with category 2, the one
    // just chosen.
    ASSERT_TRUE(session.save(u"AB"_s, 2, BallotStore::SaveMode::Automatic).written);
    EXPECT_EQ(session.show(2).category, 2);
    ASSERT_TRUE(session.save(u"C"_s, 2, BallotStore::SaveMode::Automatic).written);
    // Even a ballot left blank (not stored) passes the choice on.
    session.show(3);
    session.chooseCategory(3);
    // An automatic save of an empty ballot writes nothing, yet the category chosen on it still
    // becomes the default for ballot 4.
    EXPECT_FALSE(session.save(QString(), 3, BallotStore::SaveMode::Automatic).written);
    EXPECT_EQ(session.show(4).category, 3);
    EXPECT_EQ(base.ballots(), (QStringList{u"1:AB:2"_s, u"2:C:2"_s}));
    EXPECT_TRUE(session.changed());

    // Going back to a stored ballot shows its own category, which then carries on.
    EXPECT_EQ(session.show(1).marks, u"AB"_s);
    // Showing ballot 1 brought back its stored category 2, and the next new ballot inherits that
    // category rather than the earlier 3.
    EXPECT_EQ(session.show(5).category, 2);
}

TEST_P(BallotInputTest, CountersOfASmallSheetByHand)
{
    // Ballots 1 (category 1) and 3 (category 2) stored, 2 skipped, 5 stored without a category.
    db.execute(u"insert into tb_CPInput (CPID,CPBYID,ord,tbrlb,abcd) values (?,?,1,1,'A'),(?,?,3,2,'B'),"
               u"(?,?,5,0,'C')"_s,
               {base.eventId(), base.sheets().value(0), base.eventId(), base.sheets().value(0), base.eventId(),
                base.sheets().value(0)});
    // The eight texts are: highest number, stored, never stored, categories 1 to 4, and without
    // category. A zero category count gives an empty text, not "0". Here 5 − 3 = 2 numbers were
    // never stored.
    const std::array<QString, 8> texts = BallotInput::counterTexts(base.store().count());
    // Highest number 5, three stored, two numbers never stored; one each of categories 1 and 2,
    // none of 3 and 4 (empty), one without a category.
    EXPECT_EQ(texts, (std::array<QString, 8>{u"5"_s, u"3"_s, u"2"_s, u"1"_s, u"1"_s, QString(), QString(), u"1"_s}));

    BallotInputSession session(db, base.eventId(), base.sheets().value(0));
    session.show(3);
    // Deleting ballot 3 closes the gap: ballot 5 becomes 4, so the highest number falls to 4, and
    // number 3, the old skipped ballot 4, is now empty.
    EXPECT_EQ(session.deleteHere(), 3);
    EXPECT_EQ(BallotInput::counterTexts(base.store().count())[0], u"4"_s);
    EXPECT_EQ(session.show(3).marks, QString());
}

TEST_P(BallotInputTest, PastedLinesGoAfterTheLastBallotAndTheRuleIsRemembered)
{
    base.storeBallots({u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"A"_s});
    BallotInputSession session(db, base.eventId(), base.sheets().value(0));
    NullProgress progress;
    BallotPaste::CategoryChoice choice;
    choice.category = 2;
    // Rule "2,3" takes characters 2 and 3 of each line. So "x1b" gives '1','b' → "AB" and "x23"
    // gives "BC", while "x4" has only a character 2 → "D". The empty line is dropped, and
    // numbering starts after the highest ballot, 5.
    const BallotInput::PasteResult pasted = BallotInput::storePastedLines(
        db, session.store(), {u"x1b"_s, u""_s, u"x23"_s, u"x4"_s}, u"2,3"_s, choice, progress);
    EXPECT_EQ(pasted.first, 6);
    EXPECT_EQ(pasted.stored, 3); // the empty line gives no ballot
    // The result is 8, which is 6 + 3 − 1, the number of the last pasted ballot.
    EXPECT_EQ(session.stored(pasted.first, pasted.stored), 8);
    EXPECT_EQ(base.ballots().mid(5), (QStringList{u"6:AB:2"_s, u"7:BC:2"_s, u"8:D:2"_s}));
    // The paste rule is kept in the database, so a later paste can offer it again.
    EXPECT_EQ(BallotInput::rememberedPasteRule(db), u"2,3"_s);
    // With nothing stored, the result for this case is the third argument, 4.
    EXPECT_EQ(BallotInput::ballotAfterStoring(0, 0, 4), 4);
}

// One instance per engine that availableEngines reports, each named by engineName.
INSTANTIATE_TEST_SUITE_P(Engines, BallotInputTest, ::testing::ValuesIn(availableEngines()), engineName);

TEST(BallotInputTexts, RefusalsHeaderCategoriesAndKeys)
{
    // Among these cases, only both flags true with a non-zero count gives no refusal. A message
    // that is passed in is returned unchanged, and otherwise a default non-empty text is used.
    EXPECT_EQ(BallotInput::refusal(true, true, QString(), 2), QString());
    EXPECT_EQ(BallotInput::refusal(true, false, u"测评表过大，无法显示（共600个选择位）。"_s, 2),
              u"测评表过大，无法显示（共600个选择位）。"_s);
    EXPECT_FALSE(BallotInput::refusal(true, false, QString(), 2).isEmpty());
    EXPECT_FALSE(BallotInput::refusal(false, false, QString(), 0).isEmpty());
    EXPECT_FALSE(BallotInput::refusal(true, true, QString(), 0).isEmpty());

    CpEvent event;
    event.dw = u"组织部"_s;
    // tbrlbs 3 limits categoryNames to the first three entries, empty one included.
    // counterCaptions always gives four, filling empty or null names as "类型N" from the 1-based
    // slot.
    event.tbrlb = {u"领导"_s, u""_s, u"群众"_s, QString()};
    event.tbrlbs = 3;
    BallotSheet one;
    one.names = {u"甲"_s};
    BallotSheet two;
    two.names = {u"甲"_s, u"乙"_s};
    // A one-name sheet shows the evaluatee's name unless the flag is set. A two-name sheet shows
    // the event's dw either way.
    EXPECT_EQ(BallotInput::headerText(event, one, false), u"甲"_s);
    EXPECT_EQ(BallotInput::headerText(event, one, true), u"组织部"_s);
    EXPECT_EQ(BallotInput::headerText(event, two, false), u"组织部"_s);
    EXPECT_EQ(BallotInput::categoryNames(event), (QStringList{u"领导"_s, u""_s, u"群众"_s}));
    EXPECT_EQ(BallotInput::counterCaptions(event),
              (std::array<QString, 4>{u"领导"_s, u"类型2"_s, u"群众"_s, u"类型4"_s}));

    using BallotInput::InputKey;
    struct Case
    {
        int key;
        bool keypad;
        InputKey action;
    };
    // The letters A and D count as quick entry but E does not. Digit 3 counts only from the
    // keypad, and keypad 5 does not count at all.
    const Case cases[] = {
        {Qt::Key_PageUp, false, InputKey::PreviousBallot},
        {Qt::Key_PageDown, false, InputKey::NextBallot},
        {Qt::Key_A, false, InputKey::QuickEntry},
        {Qt::Key_D, false, InputKey::QuickEntry},
        {Qt::Key_E, false, InputKey::Other},
        {Qt::Key_3, true, InputKey::QuickEntry},
        {Qt::Key_3, false, InputKey::Other},
        {Qt::Key_5, true, InputKey::Other},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BallotInput::inputKeyOf(c.key, c.keypad), c.action) << c.key;
}
