/*
 * Checks how marks on recognition items become a result line: `output` and `item` build the output
 * items, and each marks table gives one `ItemMarks` per recognition item, with side A marks first
 * and side B marks second. `composeLine` joins the output items with "$", and `composeBallotLine`
 * gives one character for each recognition item. The last test also counts items with several
 * marks and checks the report on a value longer than one character.
 */
#include "outputline.h"

#include <gtest/gtest.h>

using namespace stenvo;

namespace {

// Builds a recognition item whose points on `side` carry the given values in order, with the other
// side left empty.
CRecItem item(std::initializer_list<const char16_t *> values, Side side = Side::A)
{
    CRecItem rec;
    for (const char16_t *v : values) {
        RecPoint p;
        p.value = v;
        rec.points(side).push_back(p);
    }
    return rec;
}

COutPutItem output(std::vector<CRecItem> recs, int multiMode = 0, int recognitionType = 0)
{
    COutPutItem o;
    o.recItems = std::move(recs);
    o.multiMode = multiMode;
    o.recognitionType = recognitionType;
    return o;
}

} // namespace

// Traced from the expectation: one allowed mark gives "B"; several allowed give "AC"; two marks
// where one is allowed give "*"; none gives "#"; two items concatenate "3" and "#"; a bar-code
// item gives "#" even when marked; side B values follow side A's.
TEST(OutputLine, MarkedValuesBlanksAndMultipleMarks)
{
    const std::vector<COutPutItem> outputs = {
        output({item({u"A", u"B", u"C", u"D"})}, 1),                     // one mark only
        output({item({u"A", u"B", u"C", u"D"})}, 0),                     // several allowed
        output({item({u"A", u"B", u"C", u"D"})}, 1),                     // several marked, one allowed
        output({item({u"A", u"B"})}, 0),                                 // nothing marked
        output({item({u"1", u"2", u"3"}), item({u"1", u"2", u"3"})}, 1), // a number of two digits
        output({item({u"X"})}, 0, 1),                                    // bar code: not read
        output({item({u"甲", u"乙"}, Side::A), item({u"丙", u"丁"}, Side::B)}, 0),
    };
    const std::vector<std::vector<ItemMarks>> marks = {
        {{{false, true, false, false}, {}}},
        {{{true, false, true, false}, {}}},
        {{{true, true, false, false}, {}}},
        {{{false, false}, {}}},
        {{{false, false, true}, {}}, {{false, false, false}, {}}},
        {{{true}, {}}},
        {{{false, true}, {}}, {{}, {true, false}}},
    };
    EXPECT_EQ(composeLine(outputs, marks), u"B$AC$*$#$3#$#$乙丙");
}

TEST(OutputLine, ItemsWithoutPointsOrMarksAreBlank)
{
    // The first output item has no recognition items, and the second has no marks at all, so each
    // reads "#".
    EXPECT_EQ(composeLine({output({}), output({item({u"A"})})}, {}), u"#$#");
    EXPECT_EQ(composeLine({}, {}), u"");
}

// Ballot positions: one character per recognition item whatever the output item's mode; a
// bar-code item keeps its positions as "#", an output item without items has none.
TEST(OutputLine, BallotLinesGiveOneCharacterPerItem)
{
    const std::vector<COutPutItem> outputs = {
        output({item({u"A", u"B", u"C", u"D"}), item({u"A", u"B", u"C", u"D"})}, 0), // several allowed
        output({item({u"A", u"B", u"C", u"D"})}, 1),
        output({item({u"X"}), item({u"Y"})}, 0, 1), // bar code
        output({}),
        output({item({u"A", u"B"}, Side::A), item({u"C", u"D"}, Side::B)}, 0),
    };
    const std::vector<std::vector<ItemMarks>> marks = {
        {{{true, false, false, true}, {}}, {{false, false, true, false}, {}}},
        {{{false, false, false, false}, {}}},
        {{{true}, {}}, {{true}, {}}},
        {},
        {{{false, true}, {}}, {{}, {true, true}}},
    };
    EXPECT_EQ(composeLine(outputs, marks), u"ADC$#$#$#$BCD");
    // An item with two or more marks becomes "*" even under several-allowed mode; the two bar-code
    // items give "##"; the empty output item leaves nothing between its separators.
    EXPECT_EQ(composeBallotLine(outputs, marks), u"*C$#$##$$B*");
    // Counts the two recognition items marked twice: A and D on the first, and C and D on side B
    // of the last.
    EXPECT_EQ(itemsWithSeveralMarks(marks), 2);
    EXPECT_EQ(ballotValueProblem(outputs), u"");
    std::vector<COutPutItem> wide = outputs;
    // A two-character value is enough to make the ballot line ambiguous, so the problem names the
    // output item, the 1-based item number and the value.
    wide[4].recItems[1].sideB[0].value = u"CC";
    wide[4].name = u"第五题";
    EXPECT_EQ(ballotValueProblem(wide), u"第五题，第2个识别项，代表值“CC”");
}
