/*
 * Tests the line editing rules of BallotLinesEdit and the BallotSession that walks one event's
 * ballots. The session opens on ballot 1 and tracks the loaded ballot and the total. It saves the
 * shown lines before each move, and if that save is refused it stays where it is. The categories
 * it offers keep their stored numbers even when one category name is empty.
 */
#include "recommendation/ballotsession.h"
#include "recommendationfixture.h"

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::test;

TEST(BallotLinesEdit, EnterFillsTheFirstEmptyLineFromTheFocusAndBackClearsOne)
{
    QStringList names{QStringLiteral("甲"), QString(), QStringLiteral("乙"), QString()};
    // Searches from the focused index for the first empty line, fills it and returns its index:
    // from 0 that is index 1, and from 2 it is index 3.
    EXPECT_EQ(BallotLinesEdit::enterFrom(names, 0, QStringLiteral("丙")), 1);
    EXPECT_EQ(BallotLinesEdit::enterFrom(names, 2, QStringLiteral("丁")), 3);
    // With no empty line left it returns -1 and leaves the names as they were.
    EXPECT_EQ(BallotLinesEdit::enterFrom(names, 0, QStringLiteral("戊")), -1); // full
    EXPECT_EQ(names,
              (QStringList{QStringLiteral("甲"), QStringLiteral("丙"), QStringLiteral("乙"), QStringLiteral("丁")}));

    // A named line is cleared; on an empty one the line above is.
    EXPECT_EQ(BallotLinesEdit::backOne(names, 3), 3);
    EXPECT_EQ(BallotLinesEdit::backOne(names, 3), 2);
    EXPECT_EQ(names, (QStringList{QStringLiteral("甲"), QStringLiteral("丙"), QString(), QString()}));
    EXPECT_EQ(BallotLinesEdit::backOne(names, -1), 0);
    EXPECT_EQ(names.first(), QString());
}

class BallotSessionTest : public ::testing::TestWithParam<DbEngine>
{
protected:
    TjDatabase base{GetParam()};
    Database &db = base.db();
    // The second category name is empty, so only categories 1 and 3 are offered.
    TjEvent event = addTjEvent(db, {QStringLiteral("领导"), QString(), QStringLiteral("群众")},
                               {{QStringLiteral("局长"), 1}, {QStringLiteral("副局长"), 1}});
};

TEST_P(BallotSessionTest, LeavingABallotSavesItAndARefusedSaveStaysOnIt)
{
    // Ballot 3 exists beforehand, so the total starts at 3 with ballots 1 and 2 unsaved.
    typeBallot(db, event.id, 3, {QStringLiteral("甲")}, 3);
    BallotSession session(db, event.id);
    const StoredBallot first = session.open();
    EXPECT_EQ(session.total(), 3);
    EXPECT_EQ(session.loaded(), 1);
    // Category numbers stay those of the names, past the gap.
    EXPECT_EQ(session.categories(),
              (std::vector<std::pair<QString, int>>{{QStringLiteral("领导"), 1}, {QStringLiteral("群众"), 3}}));

    StoredBallot shown;
    // Moving first saves the shown names as ballot 1, then loads ballot 5, which raises the total
    // to 5.
    ASSERT_TRUE(session.moveTo(5, {QStringLiteral("乙"), QStringLiteral("丙")}, 1, &shown));
    EXPECT_EQ(session.loaded(), 5);
    EXPECT_EQ(session.total(), 5);
    EXPECT_EQ(storedVotes(db, event.id),
              (QStringList{QStringLiteral("1:1=乙"), QStringLiteral("1:2=丙"), QStringLiteral("3:1=甲")}));

    // A 51-character name fails the save, so the session stays on ballot 5 with the same total.
    const Outcome refused = session.moveTo(6, {QString(51, QChar(u'长'))}, 1, &shown);
    EXPECT_FALSE(refused);
    EXPECT_EQ(session.loaded(), 5);
    EXPECT_EQ(session.total(), 5);

    // A target below 1 loads ballot 1.
    ASSERT_TRUE(session.moveTo(0, {}, 1, &shown)); // below 1: ballot 1
    EXPECT_EQ(session.loaded(), 1);
    EXPECT_EQ(shown.names, (QStringList{QStringLiteral("乙"), QStringLiteral("丙")}));
    EXPECT_EQ(session.copyPreset(), 6); // ballot 5 has a page row now
    // Copies the names with category 3 onto ballots 6 and 7, so the total becomes 7.
    ASSERT_TRUE(session.copy({QStringLiteral("丁")}, 3, 6, 7));
    EXPECT_EQ(session.total(), 7);
    EXPECT_EQ(loadBallot(db, event.id, 7, session.lines()).category, 3);
}

INSTANTIATE_TEST_SUITE_P(Engines, BallotSessionTest, ::testing::ValuesIn(availableEngines()), engineName);
