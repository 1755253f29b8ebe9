/*
 * Drives the recommendation command-line commands through CliDatabase::run on each available
 * database engine, checking exit status, standard output, standard error and what ends up stored.
 * Every test starts from one fixture event with two rater categories and a single one-seat post,
 * types ballots with the fixture helpers, then runs commands such as tally, recommend-result,
 * tidy, delete-ballots, add-recommendation, add-candidates, import-votes and set-posts. Results
 * are read back through storedVotes, loadBallot or the style 2 JSON output. Across the cases,
 * status 0 is success, 1 is a refused request or bad data, and 2 is bad usage.
 */
#include "clidatabase.h"
#include "database/schema/schemacreator.h"
#include "recommendation/candidates.h"
#include "recommendationfixture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::test;

// Members are initialised in declaration order, and that order is required: db binds to base,
// event is saved through db, and id is formatted from event.id.
class RecommendationCommandsTest : public ::testing::TestWithParam<DbEngine>
{
protected:
    CliDatabase base{GetParam()};
    Database &db = base.db();
    // Categories 领导 and 群众 become rater categories 1 and 2, and the single post 局长 has one seat,
    // so each ballot of this event has exactly one line.
    TjEvent event = addTjEvent(db, {QStringLiteral("领导"), QStringLiteral("群众")}, {{QStringLiteral("局长"), 1}});
    QString id = QString::number(event.id);

    CliResult run(const QStringList &words) { return base.run(words); }
};

TEST_P(RecommendationCommandsTest, TallyThenResultAsJsonAndAsSpreadsheet)
{
    // One ballot in category 1 and one in category 2, both naming 张三, so the tally reports three
    // rows for a single candidate.
    saveCandidates(db, event.id, {{QStringLiteral("张三"), QStringLiteral("科长")}});
    typeBallot(db, event.id, 1, {QStringLiteral("张三")}, 1);
    typeBallot(db, event.id, 2, {QStringLiteral("张三")}, 2);

    const CliResult tally = run({QStringLiteral("tally"), QStringLiteral("--event"), id});
    ASSERT_EQ(tally.status, 0) << tally.err.toStdString();
    EXPECT_EQ(tally.out, QStringLiteral("Tallied event %1: 3 rows.").arg(id));

    const CliResult json = run({QStringLiteral("recommend-result"), QStringLiteral("--event"), id,
                                QStringLiteral("--style"), QStringLiteral("2"), QStringLiteral("--json")});
    ASSERT_EQ(json.status, 0) << json.err.toStdString();
    // Style 2 gives 张三 one row per category and a 合计 row that sums them: 领导 1 plus 群众 1 makes 合计 2
    // under 局长 and under 总票数.
    EXPECT_EQ(json.out,
              QStringLiteral(R"({"header":[["序号","姓名","现任职","推荐人类别","局长","总票数"]],)"
                             R"("rows":[["1","张三","科长","领导","1","1"],["1","张三","科长","群众","1","1"],)"
                             R"(["1","张三","科长","合计","2","2"]]})"));

    // Style 1 with a file path writes a spreadsheet instead of printing; only its existence and
    // non-zero size are checked, not its cells.
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("结果.xlsx"));
    const CliResult xlsx = run({QStringLiteral("recommend-result"), QStringLiteral("--event"), id,
                                QStringLiteral("--style"), QStringLiteral("1"), file});
    ASSERT_EQ(xlsx.status, 0) << xlsx.err.toStdString();
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_GT(QFile(file).size(), 0);
}

TEST_P(RecommendationCommandsTest, TidyWritesTheReportAndPrintsItsPath)
{
    // Page 3 in category 2 holds 张三, while page 5 in category 1 holds only an empty line.
    typeBallot(db, event.id, 3, {QStringLiteral("张三")}, 2);
    typeBallot(db, event.id, 5, {QString()}, 1);
    QTemporaryDir out;
    const QString log = out.filePath(QStringLiteral("report.log"));
    const CliResult tidy = run({QStringLiteral("tidy"), QStringLiteral("--event"), id, QStringLiteral("--log"), log});
    ASSERT_EQ(tidy.status, 0) << tidy.err.toStdString();
    // Without an error, tidy prints nothing but the report path, in native separators.
    EXPECT_EQ(tidy.out, QDir::toNativeSeparators(log));
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The report must begin with the UTF-8 byte order mark.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // The expected text shows page 1 of category 群众 with one vote in total, meaning 张三's ballot
    // was renumbered from page 3.
    EXPECT_TRUE(QString::fromUtf8(bytes).contains(QStringLiteral("第1页\t\t\t群众\n\n\n合计：\t1票\n")));
    EXPECT_EQ(storedVotes(db, event.id), QStringList{QStringLiteral("1:1=张三")});

    // Only the SQLite engine checks the default path: without --log the report is written as
    // 得票统计.log in base.folder().
    if (GetParam() == DbEngine::Sqlite) {
        const CliResult inFolder = run({QStringLiteral("tidy"), QStringLiteral("--event"), id});
        ASSERT_EQ(inFolder.status, 0) << inFolder.err.toStdString();
        EXPECT_EQ(inFolder.out, QDir::toNativeSeparators(QDir(base.folder()).filePath(QStringLiteral("得票统计.log"))));
        EXPECT_TRUE(QFile::exists(QDir(base.folder()).filePath(QStringLiteral("得票统计.log"))));
    }
}

TEST_P(RecommendationCommandsTest, DeleteBallotsRanges)
{
    // Ten one-line ballots on pages 1 to 10, with page N naming pN, so the page a vote came from
    // can be read back after renumbering.
    for (int page = 1; page <= 10; ++page)
        typeBallot(db, event.id, page, {QStringLiteral("p%1").arg(page)}, 1);
    const auto remove = [this](const char *from, const char *to) {
        return run({QStringLiteral("delete-ballots"), QStringLiteral("--event"), id, QStringLiteral("--from"),
                    QString::fromLatin1(from), QStringLiteral("--to"), QString::fromLatin1(to)});
    };
    // A reversed range (5 to 3) is not a usage error; it succeeds and deletes nothing.
    const CliResult none = remove("5", "3");
    EXPECT_EQ(none.status, 0) << none.err.toStdString();
    EXPECT_EQ(storedVotes(db, event.id).size(), 10);
    // A range wholly past the last page also succeeds and leaves all ten ballots.
    EXPECT_EQ(remove("11", "15").status, 0);
    EXPECT_EQ(storedVotes(db, event.id).size(), 10);
    const CliResult some = remove("3", "5");
    EXPECT_EQ(some.status, 0) << some.err.toStdString();
    EXPECT_EQ(some.out, QStringLiteral("Deleted ballots 3-5 of event %1; it has 7 ballots.").arg(id));
    // After 3 to 5 are removed, the third remaining ballot is page 3 holding p6, so the later
    // pages shift down by three.
    EXPECT_EQ(storedVotes(db, event.id)[2], QStringLiteral("3:1=p6"));
}

TEST_P(RecommendationCommandsTest, UnknownOrOtherEventsFailAndBadUsageIsTwo)
{
    // Adds a tb_cp row whose khmethod is 1; the expected error shows that such a row is not taken
    // as a recommendation event.
    db.execute(QStringLiteral("insert into tb_cp (cpmc, khmethod) values ('测评', 1)"));
    const QString evaluation = db.scalar(QStringLiteral("select id from tb_cp where khmethod=1")).toString();
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("x.xlsx"));
    // A missing id and an id of the wrong kind must fail the same way for all four commands, with
    // status 1 and the same message.
    for (const QString &bad : {QStringLiteral("999999"), evaluation}) {
        for (const QStringList &words :
             {QStringList{QStringLiteral("tally"), QStringLiteral("--event"), bad},
              QStringList{QStringLiteral("tidy"), QStringLiteral("--event"), bad, QStringLiteral("--log"), file},
              QStringList{QStringLiteral("delete-ballots"), QStringLiteral("--event"), bad, QStringLiteral("--from"),
                          QStringLiteral("1"), QStringLiteral("--to"), QStringLiteral("2")},
              QStringList{QStringLiteral("recommend-result"), QStringLiteral("--event"), bad, QStringLiteral("--style"),
                          QStringLiteral("1"), file}}) {
            const CliResult result = run(words);
            EXPECT_EQ(result.status, 1) << words.join(u' ').toStdString();
            EXPECT_EQ(result.err, QStringLiteral("No recommendation event has the id %1.").arg(bad));
        }
    }
    // None of the failed recommend-result runs created the output file.
    EXPECT_FALSE(QFile::exists(file));
    // An empty table is not written.
    const CliResult empty = run({QStringLiteral("recommend-result"), QStringLiteral("--event"), id,
                                 QStringLiteral("--style"), QStringLiteral("1"), file});
    // The fixture event was never tallied, so its table has no rows; export is refused with status
    // 1 and no file is written.
    EXPECT_EQ(empty.status, 1);
    EXPECT_EQ(empty.err, QStringLiteral("表格中无数据，无法导出!"));
    EXPECT_FALSE(QFile::exists(file));

    // Usage errors exit with 2: tally without --event, style 3, --json together with a file path,
    // and a non-numeric --from.
    for (const QStringList &words :
         {QStringList{QStringLiteral("tally")},
          QStringList{QStringLiteral("recommend-result"), QStringLiteral("--event"), id, QStringLiteral("--style"),
                      QStringLiteral("3"), QStringLiteral("--json")},
          QStringList{QStringLiteral("recommend-result"), QStringLiteral("--event"), id, QStringLiteral("--style"),
                      QStringLiteral("1"), QStringLiteral("--json"), file},
          QStringList{QStringLiteral("delete-ballots"), QStringLiteral("--event"), id, QStringLiteral("--from"),
                      QStringLiteral("x"), QStringLiteral("--to"), QStringLiteral("2")}})
        EXPECT_EQ(run(words).status, 2) << words.join(u' ').toStdString();
}

namespace {

// Style 2 result rows as "name/category: post cells..., total", empty cells as 0.
QStringList resultRows(const QString &json)
{
    // Reduces style 2 JSON to comparable strings using column 1 (name), column 3 (category) and
    // columns 4 onward, with empty cells as 0; for example ["1","张三","科长","群众","1","","1"] gives
    // "张三/群众:1,0,1". The list is sorted so the comparison ignores row order.
    QStringList rows;
    for (const QJsonValue &row : QJsonDocument::fromJson(json.toUtf8()).object().value(u"rows").toArray()) {
        QStringList cells;
        for (const QJsonValue &cell : row.toArray())
            cells << (cell.toString().isEmpty() ? QStringLiteral("0") : cell.toString());
        rows << cells[1] + u'/' + cells[3] + u':' + cells.mid(4).join(u',');
    }
    rows.sort();
    return rows;
}

} // namespace

TEST_P(RecommendationCommandsTest, SetUpFromFilesTypeBallotsTallyAndReadTheCountsByHand)
{
    // The posts file uses CRLF lines of post name and seat count separated by a tab; --issued is
    // stored as outP and the two comma-separated categories give categoryCount 2.
    const CliResult created =
        run({QStringLiteral("add-recommendation"), QStringLiteral("--name"), QStringLiteral("换届推荐"),
             QStringLiteral("--posts"), base.write(QStringLiteral("posts.txt"), "局长\t1\r\n副局长\t2\r\n"),
             QStringLiteral("--categories"), QStringLiteral("领导,群众"), QStringLiteral("--date"),
             QStringLiteral("2024-06-01"), QStringLiteral("--issued"), QStringLiteral("30")});
    ASSERT_EQ(created.status, 0) << created.err.toStdString();
    // The new id is taken as the third space-separated word of "Created recommendation N with …".
    const int eventId = created.out.section(u' ', 2, 2).toInt();
    EXPECT_EQ(created.out, QStringLiteral("Created recommendation %1 with 2 posts.").arg(eventId));
    const std::optional<TjEvent> stored = loadTjEvent(db, eventId);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->khDate, QDate(2024, 6, 1));
    EXPECT_EQ(stored->outP, 30);
    EXPECT_EQ(stored->categoryCount(), 2);
    const QString e = QString::number(eventId);

    // 张三 comes with a current post and 李四 with a name only; the blank line is skipped and the
    // second 张三 is reported as already listed, giving "2 added, 1 already listed".
    const CliResult candidates = run({QStringLiteral("add-candidates"), QStringLiteral("--event"), e,
                                      base.write(QStringLiteral("names.txt"), "张三\t科长\n李四\n\n张三\n")});
    ASSERT_EQ(candidates.status, 0) << candidates.err.toStdString();
    EXPECT_EQ(candidates.out, QStringLiteral("Added 2 candidates (1 already listed)."));

    const auto importVotes = [&](const QByteArray &text, const QString &category) {
        return run({QStringLiteral("import-votes"), QStringLiteral("--event"), e,
                    base.write(QStringLiteral("votes.txt"), text), QStringLiteral("--category"), category});
    };
    // The posts give three ballot lines (局长 1 plus 副局长 2). Commas, 、 and tabs all split names, and
    // the doubled tab leaves ballot 3's second line empty.
    CliResult votes = importVotes("张三,李四,王五\n张三、王五\n李四\t\t张三\n", QStringLiteral("1"));
    ASSERT_EQ(votes.status, 0) << votes.err.toStdString();
    EXPECT_EQ(votes.out, QStringLiteral("Stored 3 ballots (numbers 1–3)."));
    // The full-width comma also separates names. Numbering continues from the earlier import, so
    // this ballot becomes number 4.
    votes = importVotes("张三，王五，李四", QStringLiteral("2"));
    EXPECT_EQ(votes.out, QStringLiteral("Stored 1 ballots (numbers 4–4)."));
    // A ballot with more names than lines refuses the file, naming its line.
    votes = importVotes("甲\n甲,乙,丙,丁\n", QStringLiteral("2"));
    EXPECT_EQ(votes.status, 1);
    EXPECT_TRUE(votes.err.endsWith(QStringLiteral("第2行有4项，而每张选票只有3行。"))) << votes.err.toStdString();

    ASSERT_EQ(run({QStringLiteral("tally"), QStringLiteral("--event"), e}).status, 0);
    const auto result = [&] {
        const CliResult json = run({QStringLiteral("recommend-result"), QStringLiteral("--event"), e,
                                    QStringLiteral("--style"), QStringLiteral("2"), QStringLiteral("--json")});
        EXPECT_EQ(json.status, 0) << json.err.toStdString();
        return resultRows(json.out);
    };
    // Counted by hand. Ballots 1-3 (领导): 局长 张三 张三 李四; 副局长 李四 王五 | 王五 | 张三.
    // Ballot 4 (群众): 局长 张三; 副局长 王五 李四. Columns: 局长, 副局长, 总票数.
    const QStringList expected{
        QStringLiteral("张三/合计:3,1,4"), QStringLiteral("张三/群众:1,0,1"), QStringLiteral("张三/领导:2,1,3"),
        QStringLiteral("李四/合计:1,2,3"), QStringLiteral("李四/群众:0,1,1"), QStringLiteral("李四/领导:1,1,2"),
        QStringLiteral("王五/合计:0,3,3"), QStringLiteral("王五/群众:0,1,1"), QStringLiteral("王五/领导:0,2,2")};
    // For example, 张三 has 局长 3 = 2 from 领导 ballots 1 and 2 plus 1 from 群众 ballot 4, and 副局长 1 from
    // ballot 3, giving 总票数 4.
    EXPECT_EQ(result(), expected);

    // A seat added to the first post leaves every vote with its post.
    const QString twoSeats = base.write(QStringLiteral("posts2.txt"), "局长\t2\n副局长\t2\n");
    // Raising 局长 to two seats keeps 副局长 as it is and re-seats 局长; no votes are deleted.
    const CliResult reseated =
        run({QStringLiteral("set-posts"), QStringLiteral("--event"), e, QStringLiteral("--posts"), twoSeats});
    ASSERT_EQ(reseated.status, 0) << reseated.err.toStdString();
    EXPECT_EQ(reseated.out, QStringLiteral("Kept 1, added 0, re-seated 1, removed 0 posts; 0 votes deleted."));
    const std::vector<BallotLine> lines = ballotLines(loadPosts(db, eventId));
    // Ballot 1 now has four lines: 局长's old vote stays on the first line, the new seat's line is
    // empty, and the 副局长 votes follow.
    EXPECT_EQ(loadBallot(db, eventId, 1, lines).names,
              (QStringList{QStringLiteral("张三"), QString(), QStringLiteral("李四"), QStringLiteral("王五")}));
    // Tallying again gives exactly the same counts, so re-seating moved no vote to another post.
    ASSERT_EQ(run({QStringLiteral("tally"), QStringLiteral("--event"), e}).status, 0);
    EXPECT_EQ(result(), expected);

    // Two names for 局长 on one ballot: its seats can no longer go below two.
    ASSERT_EQ(importVotes("甲,乙", QStringLiteral("0")).status, 0);
    // That ballot names two people for 局长, so cutting 局长 back to one seat is refused with status
    // 1.
    const CliResult tooFew = run({QStringLiteral("set-posts"), QStringLiteral("--event"), e, QStringLiteral("--posts"),
                                  base.write(QStringLiteral("posts3.txt"), "局长\t1\n副局长\t2\n")});
    EXPECT_EQ(tooFew.status, 1);
    EXPECT_EQ(tooFew.err, QStringLiteral("局长：已有选票为该职务填写了2人，职数不能少于2。"));

    // 副局长 goes only with --delete-votes, and then with its six votes.
    const QString onePost = base.write(QStringLiteral("posts4.txt"), "局长\t2\n");
    // Dropping 副局长 without --delete-votes is refused and names its vote count: 2 + 1 + 1 + 2 from
    // ballots 1 to 4 makes 6. Both posts remain.
    const CliResult refused =
        run({QStringLiteral("set-posts"), QStringLiteral("--event"), e, QStringLiteral("--posts"), onePost});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("副局长（6票）"))) << refused.err.toStdString();
    EXPECT_EQ(loadPosts(db, eventId).size(), 2u);
    // With --delete-votes the post is removed and its six votes are deleted.
    const CliResult removed = run({QStringLiteral("set-posts"), QStringLiteral("--event"), e, QStringLiteral("--posts"),
                                   onePost, QStringLiteral("--delete-votes")});
    ASSERT_EQ(removed.status, 0) << removed.err.toStdString();
    EXPECT_EQ(removed.out, QStringLiteral("Kept 1, added 0, re-seated 0, removed 1 posts; 6 votes deleted."));
}

TEST_P(RecommendationCommandsTest, SetUpCommandsRefuseBadFilesNamingTheLine)
{
    // Each case gives the arguments, the expected status, and an ending the error must have, or an
    // empty string when the text is not checked.
    const struct
    {
        QStringList words;
        int status;
        QString error;
    } cases[] = {
        {{QStringLiteral("add-recommendation"), QStringLiteral("--name"), QStringLiteral("甲"),
          QStringLiteral("--posts"), base.write(QStringLiteral("p1.txt"), "局长\t1\n局长\t2\n")},
         1,
         QStringLiteral("第2行的职务“局长”已在第1行列出。")},
        {{QStringLiteral("add-recommendation"), QStringLiteral("--name"), QStringLiteral("甲"),
          QStringLiteral("--posts"), base.write(QStringLiteral("p2.txt"), "局长\n")},
         1,
         QStringLiteral("第1行的职数应为1至999的整数（职务名称与职数以制表符分隔）。")},
        {{QStringLiteral("add-recommendation"), QStringLiteral("--name"), QStringLiteral("甲"),
          QStringLiteral("--posts"), base.write(QStringLiteral("p3.txt"), "局长\t1\n"), QStringLiteral("--categories"),
          QStringLiteral("1,2,3,4,5,6,7")},
         2,
         QString()},
        {{QStringLiteral("add-recommendation"), QStringLiteral("--name"), QStringLiteral("甲"),
          QStringLiteral("--posts"), base.write(QStringLiteral("p4.txt"), "局长\t1\n"), QStringLiteral("--categories"),
          QString(51, QChar(u'类'))},
         1,
         QStringLiteral("类别1的名称不能超过50个字符。")},
        {{QStringLiteral("add-candidates"), QStringLiteral("--event"), id,
          base.write(QStringLiteral("n.txt"), "张三\n" + QString(51, QChar(u'名')).toUtf8() + "\n")},
         1,
         QStringLiteral("第2行的姓名不能超过50个字符。")},
        {{QStringLiteral("import-votes"), QStringLiteral("--event"), id,
          base.write(QStringLiteral("v.txt"), "张三,张三\n")},
         1,
         QStringLiteral("第1行有2项，而每张选票只有1行。")},
        {{QStringLiteral("import-votes"), QStringLiteral("--event"), id, QStringLiteral("/nonexistent/v.txt")},
         1,
         QString()},
        {{QStringLiteral("import-votes"), QStringLiteral("--event"), id, base.write(QStringLiteral("w.txt"), "甲\n"),
          QStringLiteral("--category"), QStringLiteral("7")},
         2,
         QString()},
        {{QStringLiteral("set-posts"), QStringLiteral("--event"), id}, 2, QString()},
    };
    // Every refused case writes nothing to standard output and something to standard error; the
    // error only has to end with the expected text, so a prefix before it is allowed.
    for (const auto &c : cases) {
        const CliResult result = run(c.words);
        EXPECT_EQ(result.status, c.status) << c.words.join(u' ').toStdString();
        EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
        EXPECT_FALSE(result.err.isEmpty());
        if (!c.error.isEmpty()) {
            EXPECT_TRUE(result.err.endsWith(c.error)) << result.err.toStdString();
        }
    }
    // After all the refusals, tb_cp still holds only the fixture's event, tb_tjdx is empty and no
    // votes are stored, so no refused command left partial data.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from tb_cp")).toInt(), 1);
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from tb_tjdx")).toInt(), 0);
    EXPECT_TRUE(storedVotes(db, event.id).isEmpty());
}

// Runs every test once for each engine that availableEngines reports, and names the instances with
// engineName.
INSTANTIATE_TEST_SUITE_P(Engines, RecommendationCommandsTest, ::testing::ValuesIn(availableEngines()), engineName);
