/*
 * Tests the questionnaire draft, the share helper and the database store functions. prepareRows
 * builds one row per question, titled by its number, with the default option count. It keeps the
 * user's edits until questionCount changes, and renumberFrom restarts the titles at a given row.
 * The store tests run once per available engine. They save and list questionnaires, save handout
 * counts, and check that deleting answers keeps the questions while deleting a questionnaire
 * removes its items and sheets.
 */
#include "core/gbk.h"
#include "core/progress.h"
#include "questionnaire/questionnaire.h"
#include "questionnaire/questionnairedraft.h"
#include "questionnairefixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace quorvel;
using namespace quorvel::test;

namespace {

// Collects each row's tm in row order, so a test can compare a whole numbering in one assertion.
QStringList titles(const QuestionnaireDraft &draft)
{
    QStringList list;
    for (const auto &row : draft.rows)
        list << row.tm;
    return list;
}

} // namespace

TEST(QuestionnaireDraft, RowsKeepTheirEditsUntilTheQuestionCountChanges)
{
    QuestionnaireDraft draft;
    draft.questionCount = 3;
    draft.defaultOptions = 5;
    // The checks below show what prepareRows fills in: titles "1" to "3", xx taken from
    // defaultOptions, and cansel starting at 1.
    draft.prepareRows();
    ASSERT_EQ(draft.rows.size(), 3u);
    EXPECT_EQ(titles(draft), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    EXPECT_EQ(draft.rows[2].xx, 5);
    EXPECT_EQ(draft.rows[2].cansel, 1);

    // Back to page 2 and forward again without a change keeps the edits.
    draft.rows[1].tm = QStringLiteral("满意度");
    draft.rows[1].cansel = 3;
    // questionCount is the same as on the last call, so the edited rows survive.
    draft.prepareRows();
    EXPECT_EQ(draft.rows[1].tm, QStringLiteral("满意度"));
    EXPECT_EQ(draft.rows[1].cansel, 3);

    // A new number of questions resets every row.
    draft.questionCount = 4;
    // The count changed from 3 to 4, so every row is rebuilt and the edited cansel of row 2 is
    // back to 1.
    draft.prepareRows();
    EXPECT_EQ(titles(draft), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
    EXPECT_EQ(draft.rows[1].cansel, 1);
}

TEST(QuestionnaireDraft, RenumberingRestartsAtTheGivenRow)
{
    QuestionnaireDraft draft;
    draft.questionCount = 5;
    draft.prepareRows();
    // renumberFrom counts rows from 1, so 3 keeps "1","2" on the first two rows and gives
    // "1","2","3" to rows 3 to 5.
    draft.renumberFrom(3);
    EXPECT_EQ(titles(draft), (QStringList{u"1"_s, u"2"_s, u"1"_s, u"2"_s, u"3"_s}));
    draft.renumberFrom(6); // beyond the rows: unchanged
    // Zero is below the first row and, like a row past the end, leaves the titles as they were.
    draft.renumberFrom(0);
    EXPECT_EQ(titles(draft), (QStringList{u"1"_s, u"2"_s, u"1"_s, u"2"_s, u"3"_s}));
}

TEST(QuestionnaireShare, IsLeftAloneWhileEitherCountIsZero)
{
    // matchingShare gives no value when either count is zero. Otherwise it is a percentage rounded
    // to two places: 1 of 3 gives 33.33 and 2 of 3 gives 66.67.
    EXPECT_FALSE(matchingShare(0, 10));
    EXPECT_FALSE(matchingShare(3, 0));
    EXPECT_DOUBLE_EQ(*matchingShare(1, 3), 33.33);
    EXPECT_DOUBLE_EQ(*matchingShare(2, 3), 66.67);
}

// Parameterised by engine, so each store test runs against every database that availableEngines
// reports.
class QuestionnaireStore : public ::testing::TestWithParam<DbEngine>
{};

TEST_P(QuestionnaireStore, WizardSaveListsNewestFirstAndDeletesRunWhole)
{
    QuestionnaireDatabase data(GetParam());
    Database &db = data.db();
    // The items read back below show the arguments: one option count per question, then the cansel
    // given to each item, then the title. For example, {3, 5, 2} with 2 yields three items, the
    // second with xx 5 and cansel 2.
    const int first = data.addQuestionnaire({4, 4}, 1, QStringLiteral("第一次"));
    // The quote and percent sign check that the title is written and read back unchanged.
    const int second = data.addQuestionnaire({3, 5, 2}, 2, QStringLiteral("员工'满意度%"));

    // listQuestionnaires returns the newest first, so the second one added comes before the first.
    const auto list = listQuestionnaires(db);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id, second);
    EXPECT_EQ(list[0].title, QStringLiteral("员工'满意度%"));
    EXPECT_EQ(list[0].tms, 3);
    EXPECT_EQ(list[1].id, first);
    const auto items = questionnaireItems(db, second);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1].tm, QStringLiteral("2"));
    EXPECT_EQ(items[1].xx, 5);
    EXPECT_EQ(items[1].cansel, 2);
    // The option column count here matches the widest question, 5 of {3, 5, 2}.
    EXPECT_EQ(optionColumnCount(db, second), 5);

    saveHandouts(db, second, 120, 98);
    EXPECT_EQ(readQuestionnaire(db, second)->outPage, 120);
    EXPECT_EQ(readQuestionnaire(db, second)->bakPage, 98);

    // Two sheets per questionnaire are inserted directly into tb_wjdcP, each tied to the
    // questionnaire's first item. The deletes below can then be checked to touch only their own
    // questionnaire.
    for (int wjid : {first, second})
        for (int ord = 1; ord <= 2; ++ord)
            db.execute(QStringLiteral("insert into tb_wjdcP (wjid,itemId,tts,ord,dw) values (?,?,?,?,?)"),
                       {wjid, itemIds(db, wjid).first(), QStringLiteral("A"), ord, QStringLiteral("")});
    EXPECT_EQ(importedSheetCount(db, second), 2);

    // Only the answers go; all three questions remain.
    deleteAnswers(db, second);
    EXPECT_EQ(importedSheetCount(db, second), 0);
    EXPECT_EQ(questionnaireItems(db, second).size(), 3u);

    // Removes the questionnaire together with its items and sheets, and leaves the second
    // questionnaire in place.
    deleteQuestionnaire(db, first);
    EXPECT_FALSE(readQuestionnaire(db, first));
    EXPECT_TRUE(questionnaireItems(db, first).empty());
    EXPECT_EQ(importedSheetCount(db, first), 0);
    EXPECT_TRUE(readQuestionnaire(db, second));
}

TEST_P(QuestionnaireStore, WizardRefusesWhatTheColumnsCannotHold)
{
    QuestionnaireDatabase data(GetParam());
    QuestionnaireDraft draft;
    draft.questionCount = 2;
    draft.prepareRows();
    int id = 0;
    // save reports failure through Outcome.ok and refuses a draft without a name.
    EXPECT_FALSE(draft.save(data.db(), &id).ok); // no name
    draft.name = QStringLiteral("问卷");
    // A 51-character title is refused; the message names the row as 第2题, and nothing is stored.
    draft.rows[1].tm = QString(51, u'题');
    const Outcome refused = draft.save(data.db(), &id);
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.message.contains(QStringLiteral("第2题")));
    EXPECT_TRUE(listQuestionnaires(data.db()).empty());
}

// engineName gives each instance a readable suffix for its engine.
INSTANTIATE_TEST_SUITE_P(Engines, QuestionnaireStore, ::testing::ValuesIn(availableEngines()), engineName);
