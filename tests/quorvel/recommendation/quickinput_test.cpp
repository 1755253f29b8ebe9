/*
 * Tests QuickInput, which turns typed text into candidate names. Text made of letters matches by
 * the initials of each character, without regard to case and skipping spaces, as a prefix of the
 * initials. Any other text matches by the name itself. It also checks the numbering of listed
 * entries, what Enter does for each mix of text, list and selection, and that added candidates can
 * be found by their initials.
 */
#include "recommendation/quickinput.h"

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// Includes a name with a space and a longer name that shares the initials of 张三.
const QStringList kCandidates{QStringLiteral("张三"), QStringLiteral("赵四"), QStringLiteral("张 珊"),
                              QStringLiteral("李四"), QStringLiteral("张三丰")};

} // namespace

TEST(QuickInput, MatchesByInitialsForLettersAndByNameOtherwise)
{
    const QuickInput input(kCandidates);
    // "zs" matches every name whose initials begin with z and s, including 张 珊 across its space
    // and 张三丰. Upper case matches the same way, and empty text matches nothing.
    const struct
    {
        const char *typed;
        QStringList found;
    } cases[] = {
        {"zs", {QStringLiteral("张三"), QStringLiteral("赵四"), QStringLiteral("张 珊"), QStringLiteral("张三丰")}},
        {"ZSF", {QStringLiteral("张三丰")}},
        {"L", {QStringLiteral("李四")}},
        {"张三", {QStringLiteral("张三"), QStringLiteral("张三丰")}},
        {"王", {}},
        {"", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(input.matches(QString::fromUtf8(c.typed)), c.found) << c.typed;
}

TEST(QuickInput, SeveralEntriesAreNumberedAndTheNumberIsDroppedWhenEntered)
{
    QStringList many;
    for (int i = 1; i <= 11; ++i)
        many << QStringLiteral("人%1").arg(i);
    // Of eleven entries only the first nine get a "  --  n" suffix, and a single entry gets none.
    const QStringList listed = QuickInput::listed(many);
    EXPECT_EQ(listed[0], QStringLiteral("人1  --  1"));
    EXPECT_EQ(listed[8], QStringLiteral("人9  --  9"));
    EXPECT_EQ(listed[9], QStringLiteral("人10"));
    EXPECT_EQ(QuickInput::listed({QStringLiteral("张三")}), QStringList{QStringLiteral("张三")});
    // personOf removes the suffix and leaves an unnumbered entry as it is.
    EXPECT_EQ(QuickInput::personOf(listed[8]), QStringLiteral("人9"));
    EXPECT_EQ(QuickInput::personOf(QStringLiteral("人10")), QStringLiteral("人10"));
}

TEST(QuickInput, EnterDecidesByWhatIsListedAndTyped)
{
    using Kind = QuickInput::EnterKind;
    const QStringList two = QuickInput::listed({QStringLiteral("张三"), QStringLiteral("赵四")});
    // One listed entry with no selection is entered, and a selection picks its entry. Two entries
    // without a selection do nothing. Empty text with nothing listed skips the line, and empty
    // text with a list clears it. Text that is not letters and matches nothing is added as typed,
    // while letters with a digit do nothing.
    const struct
    {
        QString text;
        QStringList listed;
        int selected;
        Kind kind;
        QString name;
    } cases[] = {
        {QStringLiteral("zs"), {QStringLiteral("张三")}, -1, Kind::EnterPerson, QStringLiteral("张三")},
        {QStringLiteral("zs"), two, 1, Kind::EnterPerson, QStringLiteral("赵四")},
        {QStringLiteral("zs"), two, -1, Kind::Nothing, {}},
        {QString(), {}, -1, Kind::SkipLine, {}},
        {QStringLiteral("欧阳修"), {}, -1, Kind::AddTyped, QStringLiteral("欧阳修")},
        {QStringLiteral("xyz1"), {}, -1, Kind::Nothing, {}},
        {QString(), two, 0, Kind::ClearList, {}},
    };
    for (const auto &c : cases) {
        const QuickInput::Enter enter = QuickInput::onEnter(c.text, c.listed, c.selected);
        EXPECT_EQ(enter.kind, c.kind) << c.text.toStdString();
        EXPECT_EQ(enter.name, c.name) << c.text.toStdString();
    }
}

TEST(QuickInput, ANewCandidateIsFoundByItsInitials)
{
    QuickInput input(kCandidates);
    // The name holds an ideographic space, which is skipped when its initials are built.
    input.addCandidate(QStringLiteral("欧阳　修"));
    EXPECT_EQ(input.matches(QStringLiteral("oyx")), QStringList{QStringLiteral("欧阳　修")});
    EXPECT_EQ(input.candidateCount(), 6);
}
