/*
 * Tests exportInspections, which copies chosen inspections and their dependent rows from the live
 * database into a standalone SQLite file built from a template. The suite runs once per available
 * engine. SetUp builds three inspections. A and B each have one evaluation event on shared form 41
 * with an evaluatee, six result rows, a page, an input row, a detail row and a kc row; A also has
 * a recommendation event, while C has nothing. One document is linked to both A and B. The tests
 * check counts, progress steps, unchanged keys, refusals, failures that leave no partial or
 * temporary file, template rebuild and listing order.
 */
#include "core/progress.h"
#include "database/database.h"
#include "database/schema/schemacreator.h"
#include "inspection/inspectionexport.h"
#include "inspection/inspectionlist.h"
#include "testdatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::test;

namespace {

class CountingProgress : public Progress
{
public:
    // Records each caption and requires a maximum of 50 on every start; the sum of step() calls is
    // checked against a per-table trace.
    void start(const QString &caption, int maximum) override
    {
        captions << caption;
        EXPECT_EQ(maximum, 50);
    }
    void step(int by) override { steps += by; }
    void finish() override {}
    QStringList captions;
    int steps = 0;
};

// Returns the key column as strings sorted by key, so lists from the live database and the export
// file compare equal whatever the insert order.
QStringList keysOf(const Database &db, const QString &table, const QString &key = QStringLiteral("id"))
{
    QStringList keys;
    QSqlQuery q = db.query(QStringLiteral("select ") + key + QStringLiteral(" from ") + table
                           + QStringLiteral(" order by ") + key);
    while (q.next())
        keys << q.value(0).toString();
    return keys;
}

} // namespace

class InspectionExportTest : public ::testing::TestWithParam<DbEngine>
{
protected:
    // scratch is declared first because db, folder and templatePath are all derived from it in
    // declaration order.
    ScratchDatabase scratch{GetParam()};
    Database &db = scratch.db();
    QString folder = scratch.folder();
    // SetUp creates no template; the first test expects the export itself to leave one at this
    // path.
    QString templatePath = QDir(folder).filePath(QStringLiteral("DB/khOut.db"));
    int inspectionA = 0, inspectionB = 0, inspectionC = 0, sharedForm = 0, eventA = 0, eventB = 0;

    void SetUp() override
    {
        createSchema(db);
        auto add = [this](const QString &table, const QStringList &columns, const QVariantList &values,
                          const QString &key = QStringLiteral("id")) {
            return int(db.insert(table, columns, values, key));
        };
        // Keys far from 1, so a file that renumbered them would show.
        db.execute(QStringLiteral("insert into tb_cpb (id, name, khmethod, mNum) values (41, '共用表', 1, 10)"));
        sharedForm = 41;
        add(QStringLiteral("tb_cpbi"), {QStringLiteral("bid"), QStringLiteral("cpi")},
            {sharedForm, QStringLiteral("德")});
        add(QStringLiteral("tb_cpbg"), {QStringLiteral("bid"), QStringLiteral("cpgName")},
            {sharedForm, QStringLiteral("组")});
        // The blob is later read back from the export and compared byte for byte.
        add(QStringLiteral("tb_cpbdoc"), {QStringLiteral("cpbid"), QStringLiteral("fName"), QStringLiteral("Binfile")},
            {sharedForm, QStringLiteral("模板.docx"), QByteArray("PK\x03\x04", 4)});
        inspectionA = add(QStringLiteral("tb_khManage"), {QStringLiteral("khName"), QStringLiteral("khsjB")},
                          {QStringLiteral("甲考察"), QDate(2010, 1, 1)});
        inspectionB = add(QStringLiteral("tb_khManage"), {QStringLiteral("khName"), QStringLiteral("khsjB")},
                          {QStringLiteral("乙考察"), QDate(2011, 1, 1)});
        // C has no date and no events, giving the empty case for the export and the odd row for
        // the date ordering.
        inspectionC = add(QStringLiteral("tb_khManage"), {QStringLiteral("khName")}, {QStringLiteral("丙考察")});
        for (const int k : {inspectionA, inspectionB}) {
            const int event = add(
                QStringLiteral("tb_cp"),
                {QStringLiteral("cpmc"), QStringLiteral("khID"), QStringLiteral("cpbId"), QStringLiteral("khmethod")},
                {QStringLiteral("测评%1").arg(k), k, sharedForm, 1});
            (k == inspectionA ? eventA : eventB) = event;
            const int dx = add(QStringLiteral("tb_cpdx"), {QStringLiteral("cpid"), QStringLiteral("dxname")},
                               {event, QStringLiteral("张三")});
            // Six result rows per evaluatee; the template-rebuild test expects exactly these six
            // to follow the evaluatee.
            for (int tbr = 0; tbr <= 5; ++tbr)
                add(QStringLiteral("tb_CPS"), {QStringLiteral("CPID"), QStringLiteral("DXID"), QStringLiteral("tbr")},
                    {event, dx, tbr});
            // tb_cpby is keyed by cpbyid, so both the insert and the later key comparison name
            // that column.
            add(QStringLiteral("tb_cpby"), {QStringLiteral("cpid"), QStringLiteral("name")},
                {event, QStringLiteral("第1页")}, QStringLiteral("cpbyid"));
            add(QStringLiteral("tb_CPInput"), {QStringLiteral("CPID"), QStringLiteral("abcd")},
                {event, QStringLiteral("AB")});
            add(QStringLiteral("tb_khDetail"), {QStringLiteral("khID"), QStringLiteral("dxName")},
                {k, QStringLiteral("张三")});
            add(QStringLiteral("tb_kc"), {QStringLiteral("khid"), QStringLiteral("kcdxName")},
                {k, QStringLiteral("张三")});
        }
        // A recommendation of A, and a document linked to both inspections.
        const int tj =
            add(QStringLiteral("tb_cp"), {QStringLiteral("cpmc"), QStringLiteral("khID"), QStringLiteral("khmethod")},
                {QStringLiteral("推荐"), inspectionA, 21});
        add(QStringLiteral("tb_tjzw"), {QStringLiteral("cpid")}, {tj});
        const int file = add(QStringLiteral("tb_file"), {QStringLiteral("fileName"), QStringLiteral("Binfile")},
                             {QStringLiteral("材料.doc"), QByteArray("abc")});
        // The single document is linked to both inspections, so the export must write it once and
        // both link rows.
        for (const int k : {inspectionA, inspectionB})
            add(QStringLiteral("tb_fileLink"),
                {QStringLiteral("fileID"), QStringLiteral("groupid"), QStringLiteral("groupType")}, {file, k, 1});
    }
};

TEST_P(InspectionExportTest, TwoInspectionsSharingAFormWriteItOnceAndKeepTheirKeys)
{
    const QString path = QDir(folder).filePath(QStringLiteral("导出/考核导出.db"));
    // The folder is created first; the non-ASCII names also test path handling.
    QDir().mkpath(QFileInfo(path).absolutePath());
    CountingProgress progress;
    InspectionExportCounts counts;
    const Outcome outcome = exportInspections(db, {inspectionA, inspectionB}, path, templatePath, progress, &counts);
    ASSERT_TRUE(outcome.ok) << outcome.message.toStdString();
    EXPECT_EQ(counts.inspections, 2);
    // Three events: the two evaluations plus A's recommendation.
    EXPECT_EQ(counts.events, 3);
    EXPECT_EQ(counts.forms, 1);
    EXPECT_EQ(outcome.message, QStringLiteral("导出完成!"));
    EXPECT_TRUE(QFileInfo::exists(templatePath));
    // Progress is started twice, once for each of the two inspections.
    EXPECT_EQ(progress.captions, (QStringList{QStringLiteral("正在导出考核信息"), QStringLiteral("正在导出考核信息")}));
    // A: 6 own tables, 6 per evaluation, 4 per recommendation, 4 for the form; B: the form is there already.
    EXPECT_EQ(progress.steps, (6 + 6 + 4 + 4) + (6 + 6));
    // Only the final file remains in the folder, so any temporary file used during the export was
    // removed.
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files), QStringList{QStringLiteral("考核导出.db")});

    QString error;
    auto file = Database::open(ConnectionSettings::sqlite(path), &error);
    ASSERT_TRUE(file) << error.toStdString();
    EXPECT_TRUE(isExportFile(*file));
    // isExportFile tells the export file from the live database.
    EXPECT_FALSE(isExportFile(db));
    EXPECT_EQ(keysOf(*file, QStringLiteral("tb_cpb")), QStringList{QStringLiteral("41")});
    for (const char *table : {"tb_cpbi", "tb_cpbg", "tb_cpbdoc", "tb_file"})
        EXPECT_EQ(file->scalar(QStringLiteral("select count(*) from ") + QString::fromLatin1(table)).toInt(), 1)
            << table;
    for (const char *table :
         {"tb_khManage", "tb_cp", "tb_cpdx", "tb_CPS", "tb_CPInput", "tb_kc", "tb_khDetail", "tb_fileLink"}) {
        const QString name = QString::fromLatin1(table);
        QStringList expected = keysOf(db, name);
        // C was not chosen, so its key is the only one expected to be missing.
        if (name == u"tb_khManage")
            expected.removeAll(QString::number(inspectionC));
        EXPECT_EQ(keysOf(*file, name), expected) << table;
    }
    EXPECT_EQ(keysOf(*file, QStringLiteral("tb_cpby"), QStringLiteral("cpbyid")),
              keysOf(db, QStringLiteral("tb_cpby"), QStringLiteral("cpbyid")));
    EXPECT_EQ(file->scalar(QStringLiteral("select count(*) from tb_tjzw")).toInt(), 1);
    EXPECT_EQ(file->scalar(QStringLiteral("select Binfile from tb_cpbdoc")).toByteArray(), QByteArray("PK\x03\x04", 4));
    // B's event still points at form 41 even though the form rows were written while A was
    // exported.
    EXPECT_EQ(file->scalar(QStringLiteral("select cpbId from tb_cp where id=?"), {eventB}).toInt(), sharedForm);
}

TEST_P(InspectionExportTest, AnInspectionWithoutEventsExportsOnlyItsOwnRows)
{
    const QString path = QDir(folder).filePath(QStringLiteral("c.khbak"));
    NullProgress progress;
    // With no events the export must still succeed, writing only C's own tb_khManage row.
    ASSERT_TRUE(exportInspections(db, {inspectionC}, path, templatePath, progress).ok);
    QString error;
    auto file = Database::open(ConnectionSettings::sqlite(path), &error);
    EXPECT_EQ(keysOf(*file, QStringLiteral("tb_khManage")), QStringList{QString::number(inspectionC)});
    EXPECT_EQ(file->scalar(QStringLiteral("select count(*) from tb_cp")).toInt(), 0);
    EXPECT_EQ(file->scalar(QStringLiteral("select count(*) from tb_cpb")).toInt(), 0);
}

TEST_P(InspectionExportTest, ARefusedExportLeavesNoFile)
{
    NullProgress progress;
    // A path of only spaces is refused with a message before any work is done.
    EXPECT_EQ(exportInspections(db, {inspectionA}, QStringLiteral("  "), templatePath, progress).message,
              QStringLiteral("请输入文件名!"));

    // A read-only folder; root writes into those, so it gets the immutable attribute as well.
    const QString readOnly = QDir(folder).filePath(QStringLiteral("只读"));
    QDir().mkpath(readOnly);
    // chattr succeeds only where it exists and the process may set the attribute. When it fails,
    // immutable stays false, and the guard then undoes only the permission change.
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool immutable = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), readOnly}) == 0;
    auto unlock = qScopeGuard([&] {
        if (immutable)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), readOnly});
        QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    });
    QFile probe(QDir(readOnly).filePath(QStringLiteral("probe")));
    // Some file systems or users ignore the permissions. The probe detects this, and the test is
    // skipped rather than giving a false failure.
    if (probe.open(QIODevice::WriteOnly)) {
        probe.close();
        probe.remove();
        GTEST_SKIP() << "this file system lets the folder be written";
    }
    const Outcome outcome =
        exportInspections(db, {inspectionA}, QDir(readOnly).filePath(QStringLiteral("x.db")), templatePath, progress);
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.message.startsWith(QStringLiteral("导出文件无法写入"))) << outcome.message.toStdString();
    // Hidden files are listed as well, so a dot-named temporary file left behind would also fail
    // the test.
    EXPECT_TRUE(QDir(readOnly).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_P(InspectionExportTest, AFailingCopyKeepsAnEarlierFileAndLeavesNoTemporaryOne)
{
    const QString path = QDir(folder).filePath(QStringLiteral("out/earlier.db"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    // A template whose tb_cpb demands a value the forms lack makes the copy of the form fail
    // half-way.
    {
        QString error;
        // The template is built first and then altered, because the export would otherwise use a
        // correct one.
        ASSERT_TRUE(createExportTemplateFile(templatePath, &error)) << error.toStdString();
        auto t = Database::open(ConnectionSettings::sqlite(templatePath), &error);
        t->execute(QStringLiteral("drop table tb_cpb"));
        t->execute(QStringLiteral("create table tb_cpb (id integer primary key, name text, demanded text not null)"));
    }
    NullProgress progress;
    EXPECT_FALSE(exportInspections(db, {inspectionA}, path, templatePath, progress).ok);
    QFile earlier(path);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), QByteArray("earlier"));
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files), QStringList{QStringLiteral("earlier.db")});
}

TEST_P(InspectionExportTest, TheOpenDatabaseTheTemplateAndUnknownInspectionsAreRefusedWithNothingWritten)
{
    NullProgress progress;
    QString error;
    ASSERT_TRUE(createExportTemplateFile(templatePath, &error)) << error.toStdString();
    // An unreadable file yields an empty array, which still compares cleanly in the before/after
    // check.
    const auto bytesOf = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray templateBefore = bytesOf(templatePath);
    struct Case
    {
        QString path;
        QList<int> ids;
        QString messagePart;
    };
    // Each case must be refused: writing over the template, the same template through a ../ path,
    // and an id with no inspection (the message must name 999).
    std::vector<Case> cases{
        {templatePath, {inspectionA}, QStringLiteral("导出模板")},
        // Another spelling of the same file.
        {QDir(folder).filePath(QStringLiteral("DB/../DB/khOut.db")), {inspectionA}, QStringLiteral("导出模板")},
        {QDir(folder).filePath(QStringLiteral("new.db")), {inspectionA, 999}, QStringLiteral("999")},
    };
    // The live-database case needs a file path, so it is added only for the SQLite engine.
    if (GetParam() == DbEngine::Sqlite)
        cases.push_back({scratch.settings().filePath, {inspectionA}, QStringLiteral("正在使用的数据库文件")});
    for (const Case &c : cases) {
        const Outcome outcome = exportInspections(db, c.ids, c.path, templatePath, progress);
        EXPECT_FALSE(outcome.ok) << c.path.toStdString();
        EXPECT_TRUE(outcome.message.contains(c.messagePart)) << outcome.message.toStdString();
    }
    // After all refusals the template is byte-identical, new.db was never created although A alone
    // was valid, and the live inspections are unchanged.
    EXPECT_EQ(bytesOf(templatePath), templateBefore);
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("new.db"))));
    EXPECT_EQ(inspections(db).size(), 3u);
}

TEST_P(InspectionExportTest, AnOlderTemplateIsRebuiltSoThatTheEvaluateeListsGoWithTheirEvents)
{
    QString error;
    ASSERT_TRUE(createExportTemplateFile(templatePath, &error)) << error.toStdString();
    {
        auto t = Database::open(ConnectionSettings::sqlite(templatePath), &error);
        // Dropping tb_cpdx makes the template count as older, so the export must rebuild it before
        // writing.
        t->execute(QStringLiteral("drop table tb_cpdx"));
    }
    EXPECT_FALSE(isCurrentExportTemplate(templatePath));
    const QString path = QDir(folder).filePath(QStringLiteral("a.db"));
    NullProgress progress;
    const Outcome outcome = exportInspections(db, {inspectionA}, path, templatePath, progress);
    ASSERT_TRUE(outcome.ok) << outcome.message.toStdString();
    EXPECT_TRUE(isCurrentExportTemplate(templatePath));
    auto file = Database::open(ConnectionSettings::sqlite(path), &error);
    ASSERT_TRUE(file) << error.toStdString();
    const QString evaluatee = db.scalar(QStringLiteral("select id from tb_cpdx where cpid=?"), {eventA}).toString();
    // The evaluatee keeps its live key in the export, and its six result rows still point at it.
    EXPECT_EQ(keysOf(*file, QStringLiteral("tb_cpdx")), QStringList{evaluatee});
    EXPECT_EQ(file->scalar(QStringLiteral("select count(*) from tb_CPS where DXID=?"), {evaluatee}).toInt(), 6);
}

TEST_P(InspectionExportTest, InspectionsAreListedNewestFirst)
{
    const std::vector<InspectionRow> rows = inspections(db);
    // A (2010) and B (2011) come out newest date first. The position of C, which has no date, is
    // not checked.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].khName, QStringLiteral("乙考察"));
    EXPECT_EQ(rows[1].khName, QStringLiteral("甲考察"));
    EXPECT_EQ(rows[0].khsjB, QDate(2011, 1, 1));
}

// Runs the suite once per engine that availableEngines reports, and names each run with
// engineName.
INSTANTIATE_TEST_SUITE_P(Engines, InspectionExportTest, ::testing::ValuesIn(availableEngines()), engineName);
