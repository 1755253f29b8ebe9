// An inspection carried from one office to another on the command line: an evaluation made with
// add-event --inspection, its ballots read with import-ballots and counted with stats, exported
// with export-inspections and imported elsewhere with import-inspections.
#include "clirun.h"
#include "database/database.h"
#include "database/schema/schemacreator.h"
#include "testdatabase.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

// One office's database: a data folder's "DB/cvkh.db", or a scratch database on the test server.
class Office
{
public:
    explicit Office(DbEngine engine)
    {
        if (engine == DbEngine::Postgres) {
            m_server = std::make_unique<ScratchDatabase>(engine);
        } else {
            QDir(m_dir.path()).mkpath(u"DB"_s);
            const QString file = QDir(m_dir.path()).filePath(u"DB/cvkh.db"_s);
            // Opening for writing creates the empty file; the temporary QFile closes it at the end
            // of the statement, before Database::open reads it.
            QFile(file).open(QIODevice::WriteOnly);
            m_file = Database::open(ConnectionSettings::sqlite(file), nullptr);
        }
        // Both engines get the same empty schema, so the commands run below see the same tables.
        createSchema(db());
    }
    Database &db() { return m_server ? m_server->db() : *m_file; }
    QString folder() const { return m_dir.path(); }

    // Puts where the database is in front of the command's arguments: --data-dir on the temporary
    // folder for SQLite, or for Postgres a --pg connection string built from the scratch
    // database's settings, which replaces --data-dir entirely.
    CliResult run(const QStringList &arguments)
    {
        QStringList where{u"--data-dir"_s, m_dir.path()};
        if (m_server) {
            const ConnectionSettings &s = m_server->settings();
            where = {u"--pg"_s,
                     u"host=%1 port=%2 dbname=%3 user=%4"_s.arg(s.host).arg(s.port).arg(s.databaseName, s.user)};
        }
        return runCli(where + arguments);
    }

    // Writes bytes into a file of the temporary folder and returns its path. EXPECT rather than
    // ASSERT, because gtest's fatal assertions only compile in functions returning void.
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = QDir(m_dir.path()).filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

private:
    // Declared first, so it is built before the databases and destroyed after them, when no open
    // database still uses its DB/cvkh.db.
    QTemporaryDir m_dir;
    std::unique_ptr<ScratchDatabase> m_server;
    std::unique_ptr<Database> m_file;
};

// A form of two rater categories and two indicators with their grade scores.
int addForm(Database &db)
{
    // The qz1/qz2 values weight the two categories, and the indicators below score grades A to D
    // as 10, 8, 6 and 4 through ifz1 to ifz4.
    const int form = int(db.insert(u"tb_cpb"_s,
                                   {u"name"_s, u"khmethod"_s, u"btype"_s, u"mNum"_s, u"iNum"_s, u"isold"_s,
                                    u"optNum1"_s, u"optNum2"_s, u"tbrlb1"_s, u"tbrlb2"_s, u"qz1"_s, u"qz2"_s},
                                   {u"干部表"_s, 1, 4, 10, 2, false, 4, 4, u"领导"_s, u"群众"_s, 3.0, 2.0}, u"id"_s));
    // Indicator 1 gets qz 2 and indicator 2 gets qz 1, from 3 - ord.
    for (int ord = 1; ord <= 2; ++ord)
        db.insert(u"tb_cpbi"_s, {u"bid"_s, u"ord"_s, u"cpi"_s, u"qz"_s, u"ifz1"_s, u"ifz2"_s, u"ifz3"_s, u"ifz4"_s},
                  {form, ord, u"指标%1"_s.arg(ord), double(3 - ord), 10, 8, 6, 4}, u"id"_s);
    return form;
}

// Every value of the rows of an event's table but keys and the event reference, row by row in
// `order`, as text: two events are the same when these lists are.
QStringList rowsOf(Database &db, const QString &table, int event, const QString &order,
                   const QStringList &skipped = {u"id"_s, u"cpid"_s, u"dxid"_s, u"cpbyid"_s})
{
    // Field names are lowercased for the skip test and in the output, because SQLite reports
    // columns as declared while Postgres folds unquoted names to lowercase. `order` goes into the
    // SQL as written, so it must be column names such as "ord,tbr".
    QStringList rows;
    QSqlQuery q = db.query(u"select * from "_s + table + u" where CPID=? order by "_s + order, {event});
    while (q.next()) {
        const QSqlRecord r = q.record();
        QStringList values;
        for (int i = 0; i < r.count(); ++i) {
            if (!skipped.contains(r.fieldName(i).toLower()))
                values << r.fieldName(i).toLower() + u'=' + r.value(i).toString();
        }
        rows << values.join(u' ');
    }
    return rows;
}

// Name, order and page number of each evaluatee of the event, sorted by order, for example "张三 1
// 1". Row keys are left out because they change on import.
QStringList evaluateesOf(Database &db, int event)
{
    QStringList list;
    QSqlQuery q = db.query(u"select dxname, ord, pageNo from tb_cpdx where cpid=? order by ord"_s, {event});
    while (q.next())
        list << u"%1 %2 %3"_s.arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
    return list;
}

// Every result row names a row of its own event's evaluatee list, and each evaluatee has six.
void expectResultsOnTheirEvaluatees(Database &db, int event)
{
    // Counts the result rows whose DXID finds no evaluatee row of the same event. The
    // d.cpid=s.CPID test also catches results that point at a row of another event, such as the 别处
    // rows of the receiving office.
    EXPECT_EQ(db.scalar(u"select count(*) from tb_CPS s where s.CPID=? and not exists (select 1 from tb_cpdx d "
                        u"where d.id=s.DXID and d.cpid=s.CPID)"_s,
                        {event})
                  .toInt(),
              0);
    QVariantList evaluatees;
    {
        // The keys are read in their own scope, so this query is finished before the per-evaluatee
        // counts run.
        QSqlQuery q = db.query(u"select id from tb_cpdx where cpid=?"_s, {event});
        while (q.next())
            evaluatees << q.value(0);
    }
    // Three names from names.txt, each with six result rows.
    EXPECT_EQ(evaluatees.size(), 3);
    for (const QVariant &id : evaluatees)
        EXPECT_EQ(db.scalar(u"select count(*) from tb_CPS where DXID=?"_s, {id}).toInt(), 6);
}

} // namespace

class InspectionHandoverTest : public ::testing::TestWithParam<DbEngine>
{};

TEST_P(InspectionHandoverTest, AnEvaluationCarriedToAnotherOfficeKeepsItsEvaluateesBallotsAndResults)
{
    // Both offices use the engine of the test parameter.
    Office home(GetParam());
    Office away(GetParam());
    // The first form is never used. It only makes sure the event's form is not the first row of
    // tb_cpb.
    addForm(home.db());
    const int form = addForm(home.db());
    const int inspection =
        int(home.db().insert(u"tb_khManage"_s, {u"khName"_s, u"khsjB"_s}, {u"春季考察"_s, QDate(2026, 4, 1)}, u"id"_s));
    // Keys of the receiving office run ahead, and its inspection persons use keys that the
    // exported evaluatee rows have too.
    for (int i = 0; i < 3; ++i) {
        const int k = int(away.db().insert(u"tb_khManage"_s, {u"khName"_s}, {u"本地"_s}, u"id"_s));
        away.db().insert(u"tb_khDetail"_s, {u"khID"_s, u"dxName"_s, u"dxType"_s}, {k, u"本地人"_s, 0}, u"id"_s);
        // cpid 999 names no event; these rows only take up keys of tb_cpdx.
        away.db().insert(u"tb_cpdx"_s, {u"cpid"_s, u"dxname"_s}, {999, u"别处"_s}, u"id"_s);
    }

    const QString names = home.file(u"names.txt"_s, "张三\n李四\n王五\n");
    // On success the command prints the new event's key, which is read from out. The names file
    // gives one evaluatee per line.
    CliResult r = home.run({u"add-event"_s, u"--form"_s, QString::number(form), u"--kind"_s, u"干部测评"_s, u"--name"_s,
                            u"春季测评"_s, u"--inspection"_s, QString::number(inspection), u"--evaluatees"_s, names});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const int event = r.out.toInt();
    EXPECT_EQ(home.db().scalar(u"select khID from tb_cp where id=?"_s, {event}).toInt(), inspection);
    // The sheet key import-ballots is given for both ballot files.
    const int sheet = home.db().scalar(u"select cpbyid from tb_cpby where cpid=?"_s, {event}).toInt();
    // Three evaluatees × two indicators a ballot; three ballots of category 1, two of 2.
    const QString leaders = home.file(u"leaders.txt"_s, "ABCDAB\nAABBCC\nDDCCBA\n");
    // The '*' falls on 李四's first indicator, so it does not touch 张三's score checked below.
    const QString staff = home.file(u"staff.txt"_s, "BBBBBB\nAC*DAC\n");
    // Category 1 then category 2, each file imported in its own run.
    for (const auto &[file, category] : {std::pair{leaders, u"1"_s}, std::pair{staff, u"2"_s}}) {
        r = home.run({u"import-ballots"_s, u"--sheet"_s, QString::number(sheet), file, u"--category"_s, category});
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
    }
    r = home.run({u"stats"_s, u"--event"_s, QString::number(event)});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // 张三, indicator 1 over all ballots: A, A, D, B, A → (10+10+4+8+10)/5.
    EXPECT_DOUBLE_EQ(home.db().scalar(u"select f1 from tb_CPS where CPID=? and ord=1 and tbr=0"_s, {event}).toDouble(),
                     8.4);

    // The home database has this one inspection only, so the listing has one entry, with an event
    // count of 1.
    r = home.run({u"inspections"_s, u"--json"_s});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QJsonArray listed = QJsonDocument::fromJson(r.out.toUtf8()).array();
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.at(0).toObject(),
              (QJsonObject{
                  {u"id"_s, inspection}, {u"name"_s, u"春季考察"_s}, {u"date"_s, u"2026-04-01"_s}, {u"events"_s, 1}}));

    r = home.run({u"inspections"_s});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // The plain listing carries the same fields, separated by tabs.
    EXPECT_EQ(r.out, u"%1\t春季考察\t2026-04-01\t1"_s.arg(inspection));

    // Written twice: the second export replaces the first file.
    const QString exported = QDir(home.folder()).filePath(u"春季考察.db"_s);
    for (int pass = 0; pass < 2; ++pass) {
        r = home.run({u"export-inspections"_s, u"--inspection"_s, QString::number(inspection), exported});
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        // The message shows the path with native separators, so the check also holds where these
        // are backslashes.
        EXPECT_EQ(r.out,
                  u"Exported 1 inspections (1 events, 1 forms) to %1."_s.arg(QDir::toNativeSeparators(exported)));
    }

    // Because away's keys run ahead, the copy gets keys other than those at home. It is therefore
    // found by the inspection's name and not by a key.
    r = away.run({u"import-inspections"_s, exported});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const int khId = away.db().scalar(u"select id from tb_khManage where khName=?"_s, {u"春季考察"_s}).toInt();
    const int copy = away.db().scalar(u"select id from tb_cp where khID=?"_s, {khId}).toInt();
    ASSERT_GT(copy, 0);

    // Compares the two events by content and not by keys. It runs before and after stats on the
    // copy, so recounting in the receiving office must reproduce the imported results.
    const auto sameEvent = [&] {
        EXPECT_EQ(evaluateesOf(away.db(), copy), (QStringList{u"张三 1 1"_s, u"李四 2 1"_s, u"王五 3 1"_s}));
        EXPECT_EQ(evaluateesOf(away.db(), copy), evaluateesOf(home.db(), event));
        EXPECT_EQ(rowsOf(away.db(), u"tb_CPInput"_s, copy, u"ord"_s),
                  rowsOf(home.db(), u"tb_CPInput"_s, event, u"ord"_s));
        // Three leader ballots plus two staff ballots.
        EXPECT_EQ(rowsOf(away.db(), u"tb_CPInput"_s, copy, u"ord"_s).size(), 5);
        EXPECT_EQ(rowsOf(away.db(), u"tb_CPS"_s, copy, u"ord,tbr"_s),
                  rowsOf(home.db(), u"tb_CPS"_s, event, u"ord,tbr"_s));
        expectResultsOnTheirEvaluatees(away.db(), copy);
    };
    sameEvent();
    r = away.run({u"stats"_s, u"--event"_s, QString::number(copy)});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    sameEvent();

    // The command's refusals: no inspection chosen (usage), an unknown one, or the file of the
    // open database as the target; nothing is written.
    const QString other = QDir(home.folder()).filePath(u"other.db"_s);
    // Status 2 is the usage error of a missing --inspection, and 1 is a refused run.
    EXPECT_EQ(home.run({u"export-inspections"_s, other}).status, 2);
    EXPECT_EQ(home.run({u"export-inspections"_s, u"--inspection"_s, u"987"_s, other}).status, 1);
    // Neither refusal creates the target file.
    EXPECT_FALSE(QFile::exists(other));
    // An unknown inspection also makes add-event fail, and tb_cp keeps its one event.
    EXPECT_EQ(home.run({u"add-event"_s, u"--form"_s, QString::number(form), u"--kind"_s, u"干部测评"_s, u"--name"_s,
                        u"x"_s, u"--inspection"_s, u"987"_s, u"--evaluatees"_s, names})
                  .status,
              1);
    EXPECT_EQ(home.db().scalar(u"select count(*) from tb_cp"_s).toInt(), 1);
    // Only SQLite has a database file that the export could be pointed at.
    if (GetParam() == DbEngine::Sqlite) {
        const QString database = QDir(home.folder()).filePath(u"DB/cvkh.db"_s);
        const CliResult refused =
            home.run({u"export-inspections"_s, u"--inspection"_s, QString::number(inspection), database});
        EXPECT_EQ(refused.status, 1);
        // The open database still has its one inspection, so the refused export did not overwrite
        // it.
        EXPECT_EQ(home.db().scalar(u"select count(*) from tb_khManage"_s).toInt(), 1);
    }
}

// Runs the test once for each engine that availableEngines() returns, named by engineName.
INSTANTIATE_TEST_SUITE_P(Engines, InspectionHandoverTest, ::testing::ValuesIn(availableEngines()), engineName);
