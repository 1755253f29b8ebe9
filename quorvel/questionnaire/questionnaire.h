#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace quorvel {

class Database;

/// A questionnaire survey (`tb_wjdc`).
struct Questionnaire
{
    int id = 0;
    QString title;
    int tms = 0;     // questions entered in the wizard
    int defxxs = 0;  // default options per question entered in the wizard
    int outPage = 0; // questionnaires handed out
    int bakPage = 0; // questionnaires returned
};

/// A question of a questionnaire (`tb_wjdcItem`); questions are ordered by id, which is also the
/// field order of imported answer files.
struct WjdcItem
{
    int id = 0;
    int wjid = 0;
    QString tm;     // title, by default the question's number
    int xx = 0;     // options
    int cansel = 0; // options a respondent may choose
    QString tmdesc;
};

/// At most this many option letters ("A" … "O") are evaluated.
inline constexpr int MaxOptionLetters = 15;

/// The first `count` option letters (at most 15): "A", "B", …
QStringList optionLetters(int count);

/// The questionnaires newest first, as the navigation group "问卷调查" lists them.
std::vector<Questionnaire> listQuestionnaires(const Database &db);
std::optional<Questionnaire> readQuestionnaire(const Database &db, int id);
/// The questions of a questionnaire in their order (by id).
std::vector<WjdcItem> questionnaireItems(const Database &db, int wjid);
/// The largest option count of the questionnaire's questions, at most 15; 0 without questions.
int optionColumnCount(const Database &db, int wjid);
/// Imported sheets: distinct sheet numbers with stored answers.
int importedSheetCount(const Database &db, int wjid);
/// The distinct group names of the stored answers, in the engine's group order.
QStringList answerGroups(const Database &db, int wjid);

/// "修改" of the summary page: stores the handed-out and returned numbers.
void saveHandouts(Database &db, int wjid, int outPage, int bakPage);
/// "删除本调查": answers, questions and the questionnaire, in one transaction.
void deleteQuestionnaire(Database &db, int wjid);
/// "删除本调查数据": the answers only; the questions stay.
void deleteAnswers(Database &db, int wjid);

/// "在有效问卷中占比": matching × 100 / imported rounded half up at 2 decimals, or nothing while
/// either count is 0 (the page then keeps its last value).
std::optional<double> matchingShare(int matching, int imported);

} // namespace quorvel
