/*
 * Tests importInspections on a file that exportInspections writes from a SQLite database with two
 * inspections, only one of them with a recommendation. The file is imported into a receiving
 * database of each available engine. SetUp seeds the receiving side with its own cadre, form and
 * inspection on the keys the file also uses, so copied rows must take new keys and every reference
 * must follow them. checkInspections and checkEvaluatees walk those references from the inspection
 * name down to results, files and recommendation rows.
 */
#include "core/progress.h"
#include "database/database.h"
#include "database/schema/schemacreator.h"
#include "inspection/eventcondition.h"
#include "inspection/inspectionexport.h"
#include "testdatabase.h"
#include "transfer/inspectionimport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using namespace Qt::StringLiterals;

// Keeps the last caption and maximum given to start and adds up every step. steps is never reset,
// so it sums over every import it is passed to.
class RecordingProgress : public Progress
{
public:
    void start(const QString &caption, int maximum) override
    {
        this->caption = caption;
        this->maximum = maximum;
    }
    void step(int by) override { steps += by; }
    void finish() override {}
    QString caption;
    int maximum = 0;
    int steps = 0;
};

// Inserts one row and returns its new key, read from the named key column (id unless another is
// given).
int add(Database &db, const QString &table, const QStringList &columns, const QVariantList &values,
        const QString &key = u"id"_s)
{
    return int(db.insert(table, columns, values, key));
}

QVariant one(const Database &db, const QString &sql, const QVariantList &params = {})
{
    return db.scalar(sql, params);
}

int count(const Database &db, const QString &table)
{
    return db.scalar(u"select count(*) from "_s + table).toInt();
}

// Every table the import touches. countsOf returns counts in this order, so its results are
// indexed through kAllTables.indexOf, and index 0 is tb_khManage.
const QStringList kAllTables{u"tb_khManage"_s, u"tb_kc"_s,       u"tb_khDetail"_s, u"tb_fileLink"_s, u"tb_file"_s,
                             u"tb_cpdx"_s,     u"tb_cp"_s,       u"tb_cpby"_s,     u"tb_CPS"_s,      u"tb_CPS1"_s,
                             u"tb_CPInput"_s,  u"tb_CpDetail"_s, u"tb_tjDx"_s,     u"tb_tjInput"_s,  u"tb_tjPage"_s,
                             u"tb_tjzw"_s,     u"tb_cpb"_s,      u"tb_cpbg"_s,     u"tb_cpbi"_s,     u"tb_cpbdoc"_s};

QList<int> countsOf(const Database &db)
{
    QList<int> counts;
    for (const QString &table : kAllTables)
        counts << count(db, table);
    return counts;
}

// One inspection with a person, a finding, a document, an evaluation with a sheet, a ballot and
// results, and (when `withRecommendation`) a recommendation with a post, a candidate and a vote.
void addInspection(Database &db, const QString &name, int formId, int cadreKey, bool withRecommendation)
{
    // endTag is set and the date is fixed; checkInspections expects both on every imported copy.
    const int k = add(db, u"tb_khManage"_s, {u"khName"_s, u"khsjB"_s, u"endTag"_s}, {name, QDate(2025, 5, 1), true});
    // cadreKey goes into dxId here and into cid of the first evaluatee below.
    const int person = add(db, u"tb_khDetail"_s, {u"khID"_s, u"dxId"_s, u"dxType"_s, u"ord"_s, u"dxName"_s},
                           {k, cadreKey, 1, 1, u"张三"_s});
    add(db, u"tb_kc"_s, {u"khid"_s, u"kcdxName"_s, u"kcjl"_s}, {k, u"张三"_s, name + u"的结论"_s});
    // 3000 bytes of content for the document, linked to the inspection with groupType 1.
    const int file = add(db, u"tb_file"_s, {u"fileName"_s, u"Binfile"_s}, {name + u".doc"_s, QByteArray(3000, 'd')});
    add(db, u"tb_fileLink"_s, {u"fileID"_s, u"groupid"_s, u"groupType"_s}, {file, k, 1});
    const int event =
        add(db, u"tb_cp"_s, {u"cpmc"_s, u"khID"_s, u"cpbId"_s, u"khmethod"_s}, {name + u"测评"_s, k, formId, 1});
    // The sheet's key column is cpbyid, not id.
    const int sheet = add(db, u"tb_cpby"_s, {u"cpid"_s, u"name"_s, u"mNum"_s}, {event, u"第1页"_s, 2}, u"cpbyid"_s);
    add(db, u"tb_CPInput"_s, {u"CPID"_s, u"CPBYID"_s, u"ord"_s, u"abcd"_s}, {event, sheet, 1, u"AB"_s});
    // The evaluatee list, and six result rows per evaluatee naming its row (DXID), as the event
    // window saves them; the second evaluatee's result row of all ballots carries a score.
    const QStringList evaluatees{u"张三"_s, u"李四"_s};
    for (int ord = 1; ord <= 2; ++ord) {
        // Only the first evaluatee carries the cadre key in cid; the second gets 0.
        const int evaluatee = add(db, u"tb_cpdx"_s, {u"cpid"_s, u"dxname"_s, u"ord"_s, u"pageNo"_s, u"cid"_s},
                                  {event, evaluatees.at(ord - 1), ord, 1, ord == 1 ? cadreKey : 0});
        // Six rows, tbr 0 to 5. checked is set on even tbr, and f0 = ord*10 + tbr, so 李四's tbr 3
        // row holds 23. t1 and ord repeat the evaluatee's name and order on every row.
        for (int tbr = 0; tbr <= 5; ++tbr)
            add(db, u"tb_CPS"_s, {u"CPID"_s, u"DXID"_s, u"tbr"_s, u"ord"_s, u"t1"_s, u"checked"_s, u"f0"_s},
                {event, evaluatee, tbr, ord, evaluatees.at(ord - 1), tbr % 2 == 0, ord * 10 + tbr});
        // One tb_CPS1 row per evaluatee.
        add(db, u"tb_CPS1"_s, {u"CPID"_s, u"DXID"_s, u"dxOrd"_s, u"t1"_s}, {event, evaluatee, ord, name});
    }
    Q_UNUSED(person);
    add(db, u"tb_CpDetail"_s, {u"CPID"_s, u"ord"_s, u"text1"_s}, {event, 1, name});
    if (withRecommendation) {
        // khmethod 21 marks this event and 1 the evaluation; checkInspections finds each by that
        // value.
        const int tj = add(db, u"tb_cp"_s, {u"cpmc"_s, u"khID"_s, u"khmethod"_s}, {name + u"推荐"_s, k, 21});
        const int post = add(db, u"tb_tjzw"_s, {u"cpid"_s, u"zwmc"_s}, {tj, name + u"职位"_s});
        add(db, u"tb_tjDx"_s, {u"cpid"_s, u"dxName"_s}, {tj, u"李四"_s});
        add(db, u"tb_tjInput"_s, {u"cpid"_s, u"zwid"_s, u"gbName"_s}, {tj, post, u"李四"_s});
        add(db, u"tb_tjPage"_s, {u"cpid"_s, u"PageOrd"_s}, {tj, 1});
    }
}

// A form with one group, its indicators in the given order, and one document row. The name and the
// indicator texts are what the import's form matching is tested on.
int addForm(Database &db, const QString &name, const QStringList &indicators)
{
    const int form = add(db, u"tb_cpb"_s, {u"name"_s, u"khmethod"_s}, {name, 1});
    const int group = add(db, u"tb_cpbg"_s, {u"bid"_s, u"cpgName"_s, u"ord"_s}, {form, u"组"_s, 1});
    for (qsizetype i = 0; i < indicators.size(); ++i)
        add(db, u"tb_cpbi"_s, {u"bid"_s, u"cpgId"_s, u"cpi"_s, u"ord"_s}, {form, group, indicators.at(i), int(i + 1)});
    add(db, u"tb_cpbdoc"_s, {u"cpbid"_s, u"fName"_s}, {form, name + u".docx"_s});
    return form;
}

} // namespace

class InspectionImportTest : public ::testing::TestWithParam<DbEngine>
{
protected:
    // The export file is always written from SQLite; only the receiving engine varies.
    ScratchDatabase exporting{DbEngine::Sqlite};
    ScratchDatabase receiving{GetParam()};
    Database &target = receiving.db();
    QString exportFile;
    // Passed as the import's third argument. One test shows the file exists after an import and
    // can itself be imported.
    QString privateCopy = QDir(exporting.folder()).filePath(u"DB/khIn.db"_s);
    int localCadre = 0;

    void SetUp() override
    {
        Database &source = exporting.db();
        createSchema(source);
        createSchema(target);
        // The receiving database already uses the keys the export file holds.
        localCadre = add(target, u"tb_cadre"_s, {u"xm"_s}, {u"张三"_s}, u"CadreID"_s);
        // Same name as the source form but indicators 德 and 能 instead of 德 and 才, so it must not
        // be reused for the imported events.
        addForm(target, u"测评表"_s, {u"德"_s, u"能"_s});
        // Passes form key 1, the form just added. The first test later finds this inspection by
        // khID=1 and cpbId=1.
        addInspection(target, u"本地考察"_s, 1, localCadre, true);

        const int form = addForm(source, u"测评表"_s, {u"德"_s, u"才"_s});
        // 甲 uses the receiving side's cadre key, so the key is kept. 乙 uses 999, which the
        // receiving side does not have.
        addInspection(source, u"甲考察"_s, form, localCadre, true);
        addInspection(source, u"乙考察"_s, form, 999, false);
        exportFile = QDir(exporting.folder()).filePath(u"考核导出.db"_s);
        NullProgress none;
        // Exports the source inspections with keys 1 and 2, that is 甲 and 乙.
        const Outcome written =
            exportInspections(source, {1, 2}, exportFile, QDir(exporting.folder()).filePath(u"khOut.db"_s), none);
        ASSERT_TRUE(written.ok) << written.message.toStdString();
    }

    // The event's evaluatee list in the receiving database, and its result rows on it: names in
    // order, sheet numbers, each evaluatee's six rows with its own values, and the cadre key kept
    // only where this database has that cadre under that name.
    void checkEvaluatees(int event, bool cadreKept)
    {
        QList<QVariantList> rows;
        {
            // The rows are read in their own scope, so this query is finished before the checks
            // run their own queries.
            QSqlQuery q =
                target.query(u"select id, dxname, ord, pageNo, cid from tb_cpdx where cpid=? order by ord"_s, {event});
            while (q.next())
                rows.append({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4)});
        }
        QStringList names;
        for (const QVariantList &row : rows) {
            const int id = row.at(0).toInt();
            const int ord = row.at(2).toInt();
            names << row.at(1).toString();
            EXPECT_EQ(row.at(3).toInt(), 1);
            // cid must be localCadre only on the first evaluatee and only when the cadre key was
            // kept.
            EXPECT_EQ(row.at(4).toInt(), ord == 1 && cadreKept ? localCadre : 0);
            EXPECT_EQ(one(target, u"select count(*) from tb_CPS where CPID=? and DXID=? and ord=?"_s, {event, id, ord})
                          .toInt(),
                      6);
            // The tbr 3 row of ord 1 holds 13 and that of ord 2 holds 23, so a result row moved to
            // the other evaluatee would show here.
            EXPECT_EQ(one(target, u"select f0 from tb_CPS where DXID=? and tbr=3"_s, {id}).toInt(), ord * 10 + 3);
            EXPECT_EQ(one(target, u"select count(*) from tb_CPS1 where CPID=? and DXID=?"_s, {event, id}).toInt(), 1);
        }
        EXPECT_EQ(names, (QStringList{u"张三"_s, u"李四"_s}));
        // 2 evaluatees × 6 rows: no result rows were added or lost.
        EXPECT_EQ(one(target, u"select count(*) from tb_CPS where CPID=?"_s, {event}).toInt(), 12);
        // The event search by person ("包含考察对象") finds the imported event.
        EventSearchFields fields;
        fields.person = u"李四"_s;
        // The person condition joined with this event's id, so the count is 1 only if the search
        // by person matches this very event.
        const EventCondition found = buildEventCondition(fields) && EventCondition{u"id=?"_s, {event}};
        EXPECT_EQ(one(target, u"select count(*) from tb_cp"_s + found.whereClause(), found.values).toInt(), 1);
    }

    // Follows every reference of each inspection called `name` and returns how many there are.
    int checkInspections(const QString &name, bool withRecommendation, bool cadreKept)
    {
        QList<int> ids;
        QSqlQuery q = target.query(u"select id from tb_khManage where khName=? order by id"_s, {name});
        while (q.next())
            ids << q.value(0).toInt();
        for (const int k : ids) {
            SCOPED_TRACE(name.toStdString() + " " + std::to_string(k));
            // One person row per inspection.
            const int person = one(target, u"select id from tb_khDetail where khID=?"_s, {k}).toInt();
            EXPECT_GT(person, 0);
            const QVariant cadre = one(target, u"select dxId from tb_khDetail where id=?"_s, {person});
            // A null dxId counts as 0.
            EXPECT_EQ(cadre.isNull() ? 0 : cadre.toInt(), cadreKept ? localCadre : 0);
            EXPECT_EQ(one(target, u"select kcjl from tb_kc where khid=?"_s, {k}).toString(), name + u"的结论"_s);
            EXPECT_TRUE(one(target, u"select endTag from tb_khManage where id=?"_s, {k}).toBool());
            EXPECT_EQ(one(target, u"select khsjB from tb_khManage where id=?"_s, {k}).toDate(), QDate(2025, 5, 1));
            EXPECT_EQ(one(target,
                          u"select f.fileName from tb_file f join tb_fileLink l on l.fileID=f.id "
                          u"where l.groupType=1 and l.groupid=?"_s,
                          {k})
                          .toString(),
                      name + u".doc"_s);
            const int event = one(target, u"select id from tb_cp where khID=? and khmethod=1"_s, {k}).toInt();
            EXPECT_EQ(one(target, u"select cpmc from tb_cp where id=?"_s, {event}).toString(), name + u"测评"_s);
            const int form = one(target, u"select cpbId from tb_cp where id=?"_s, {event}).toInt();
            EXPECT_EQ(one(target, u"select name from tb_cpb where id=?"_s, {form}).toString(), u"测评表"_s);
            // The ord 2 indicator 才 shows the event uses the copied source form and not the local
            // one with 能.
            EXPECT_EQ(one(target, u"select cpi from tb_cpbi where bid=? and ord=2"_s, {form}).toString(), u"才"_s);
            // Both indicators point at a group of the same form, so the group keys were carried
            // along with the form.
            EXPECT_EQ(one(target,
                          u"select count(*) from tb_cpbi i join tb_cpbg g on g.id=i.cpgId where i.bid=? "
                          u"and g.bid=?"_s,
                          {form, form})
                          .toInt(),
                      2);
            // Even tbr is checked and odd tbr is not, as addInspection wrote them.
            EXPECT_TRUE(
                one(target, u"select checked from tb_CPS where CPID=? and tbr=2 and ord=1"_s, {event}).toBool());
            EXPECT_FALSE(
                one(target, u"select checked from tb_CPS where CPID=? and tbr=3 and ord=1"_s, {event}).toBool());
            const int sheet = one(target, u"select cpbyid from tb_cpby where cpid=?"_s, {event}).toInt();
            EXPECT_EQ(one(target, u"select name from tb_cpby where cpbyid=?"_s, {sheet}).toString(), u"第1页"_s);
            // The ballot points at the sheet under its new key.
            EXPECT_EQ(one(target, u"select CPBYID from tb_CPInput where CPID=?"_s, {event}).toInt(), sheet);
            checkEvaluatees(event, cadreKept);
            EXPECT_EQ(one(target, u"select text1 from tb_CpDetail where CPID=?"_s, {event}).toString(), name);
            const QVariant tj = one(target, u"select id from tb_cp where khID=? and khmethod=21"_s, {k});
            // Only 甲 was exported with a recommendation; 乙 must have none.
            EXPECT_EQ(tj.isValid(), withRecommendation);
            if (tj.isValid()) {
                // The vote's post key is followed to a post of the same recommendation event.
                const int post = one(target, u"select zwid from tb_tjInput where cpid=?"_s, {tj}).toInt();
                EXPECT_EQ(one(target, u"select cpid from tb_tjzw where id=?"_s, {post}).toInt(), tj.toInt());
                EXPECT_EQ(one(target, u"select zwmc from tb_tjzw where id=?"_s, {post}).toString(), name + u"职位"_s);
                EXPECT_EQ(one(target, u"select count(*) from tb_tjDx where cpid=?"_s, {tj}).toInt(), 1);
                EXPECT_EQ(one(target, u"select count(*) from tb_tjPage where cpid=?"_s, {tj}).toInt(), 1);
            }
        }
        return int(ids.size());
    }
};

TEST_P(InspectionImportTest, ImportedTwiceEveryReferenceFollowsItsRowUnderNewKeys)
{
    // Taken before both imports; afterwards tb_khManage must have 4 more rows, two inspections
    // imported twice.
    const QList<int> before = countsOf(target);
    RecordingProgress progress;
    const InspectionImportResult first = importInspections(target, exportFile, privateCopy, progress);
    ASSERT_TRUE(first.outcome.ok) << first.outcome.message.toStdString();
    EXPECT_EQ(first.outcome.message, u"数据导入完成"_s);
    EXPECT_EQ(first.inspections, 2);
    EXPECT_EQ(first.events, 3);
    EXPECT_EQ(first.formsAdded, 1); // the local form of that name has other indicators
    EXPECT_EQ(progress.caption, u"正在复制考核信息"_s);
    // The import announces 50 steps, and the steps reported stay within them.
    EXPECT_EQ(progress.maximum, 50);
    EXPECT_GT(progress.steps, 0);
    EXPECT_LE(progress.steps, 50);

    // The same progress object keeps adding steps, but nothing is checked on it after this import.
    const InspectionImportResult second = importInspections(target, exportFile, privateCopy, progress);
    ASSERT_TRUE(second.outcome.ok) << second.outcome.message.toStdString();
    EXPECT_EQ(second.formsAdded, 0); // the form the first import added is found

    // Each name now has two copies, each with its own keys and references.
    EXPECT_EQ(checkInspections(u"甲考察"_s, true, true), 2);
    EXPECT_EQ(checkInspections(u"乙考察"_s, false, false), 2);
    // The receiving database's own inspection is untouched.
    EXPECT_EQ(one(target, u"select count(*) from tb_cp where khID=1 and cpbId=1"_s).toInt(), 1);
    EXPECT_EQ(one(target, u"select count(*) from tb_khDetail where khID=1"_s).toInt(), 1);
    const QList<int> after = countsOf(target);
    // before.at(0) is the tb_khManage count, since that table is first in kAllTables.
    EXPECT_EQ(after.at(kAllTables.indexOf(u"tb_khManage"_s)), before.at(0) + 4);
    EXPECT_EQ(after.at(kAllTables.indexOf(u"tb_cpb"_s)), before.at(kAllTables.indexOf(u"tb_cpb"_s)) + 1);
    // The user's file is only read.
    auto file = Database::open(ConnectionSettings::sqlite(exportFile), nullptr);
    ASSERT_TRUE(file);
    // 甲 still has key 1 in the file, so the new keys were not written back into it.
    EXPECT_EQ(one(*file, u"select id from tb_khManage where khName='甲考察'"_s).toInt(), 1);
}

TEST_P(InspectionImportTest, TheKeptCopyOfAnEarlierImportCanBeImportedAgain)
{
    NullProgress none;
    ASSERT_TRUE(importInspections(target, exportFile, privateCopy, none).outcome.ok);
    // The private copy is both the file read and the copy path here.
    const InspectionImportResult again = importInspections(target, privateCopy, privateCopy, none);
    ASSERT_TRUE(again.outcome.ok) << again.outcome.message.toStdString();
    EXPECT_EQ(checkInspections(u"甲考察"_s, true, true), 2);
    EXPECT_TRUE(QFile::exists(privateCopy));
}

TEST_P(InspectionImportTest, AFormWithTheSameNameAndIndicatorsIsUsedInsteadOfCopied)
{
    // A local form with the same name and the same indicators as the exported one.
    addForm(target, u"测评表"_s, {u"德"_s, u"才"_s});
    NullProgress none;
    const QList<int> before = countsOf(target);
    const InspectionImportResult result = importInspections(target, exportFile, privateCopy, none);
    ASSERT_TRUE(result.outcome.ok) << result.outcome.message.toStdString();
    EXPECT_EQ(result.formsAdded, 0);
    EXPECT_EQ(count(target, u"tb_cpb"_s), before.at(kAllTables.indexOf(u"tb_cpb"_s)));
    // One import only, so one copy of 甲.
    EXPECT_EQ(checkInspections(u"甲考察"_s, true, true), 1);
}

TEST_P(InspectionImportTest, ABrokenOrWrongFileImportsNothing)
{
    QByteArray bytes;
    {
        QFile in(exportFile);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        bytes = in.readAll();
    }
    const auto writeFile = [this](const QString &name, const QByteArray &content) {
        const QString path = QDir(exporting.folder()).filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
        return path;
    };
    // 4096 bytes of 'z', which are no database at all.
    const QString garbage = writeFile(u"garbage.db"_s, QByteArray(4096, 'z'));
    // A whole database (a backup) is no export file.
    const QString backup = exporting.settings().filePath;
    const QList<int> before = countsOf(target);
    NullProgress none;
    // The garbage file, the backup, and a path that does not exist.
    for (const QString &file : {garbage, backup, QDir(exporting.folder()).filePath(u"missing.db"_s)}) {
        const InspectionImportResult result = importInspections(target, file, privateCopy, none);
        EXPECT_FALSE(result.outcome.ok) << file.toStdString();
        EXPECT_FALSE(result.outcome.message.isEmpty());
        EXPECT_EQ(countsOf(target), before) << file.toStdString();
    }
    // For the garbage file the message is the one for an export that cannot be opened.
    EXPECT_EQ(importInspections(target, garbage, privateCopy, none).outcome.message, cannotOpenExportMessage());

    // Files cut short do not open; nothing is imported.
    for (int percent : {90, 60, 30}) {
        // Prefixes of 90, 60 and 30 percent of the export file's bytes, each written over the same
        // cut.db.
        const QString cut = writeFile(u"cut.db"_s, bytes.left(bytes.size() * percent / 100));
        EXPECT_EQ(importInspections(target, cut, privateCopy, none).outcome.message, cannotOpenExportMessage());
        EXPECT_EQ(countsOf(target), before) << percent;
    }

    // A file whose results table is damaged opens, and fails only after the inspections, events
    // and persons were copied: the import is undone as a whole.
    int page = 0, pageSize = 0;
    {
        auto file = Database::open(ConnectionSettings::sqlite(exportFile), nullptr);
        ASSERT_TRUE(file);
        // Finds tb_CPS's first page. SQLite numbers pages from 1, so page p starts at (p - 1) ×
        // pageSize bytes; for example, page 5 of 4096-byte pages starts at byte 16384.
        page = one(*file, u"select rootpage from sqlite_master where name='tb_CPS'"_s).toInt();
        pageSize = one(*file, u"pragma page_size"_s).toInt();
    }
    // Page 1 holds the file header and schema, so the damage must fall after it for the file to
    // still open.
    ASSERT_GT(page, 1);
    QByteArray damaged = bytes;
    // Overwrites exactly that one page with 0xA5 bytes.
    damaged.replace(qsizetype(page - 1) * pageSize, pageSize, QByteArray(pageSize, '\xA5'));
    const InspectionImportResult result =
        importInspections(target, writeFile(u"damaged.db"_s, damaged), privateCopy, none);
    EXPECT_FALSE(result.outcome.ok);
    EXPECT_TRUE(result.outcome.message.startsWith(u"导入失败"_s)) << result.outcome.message.toStdString();
    // The counts equal those from before, so the rows copied before the failure were rolled back.
    EXPECT_EQ(countsOf(target), before);
}

TEST_P(InspectionImportTest, ListsMissingFromTheFileOrNotNamedByTheResultsAreRebuiltFromTheResultRows)
{
    struct Case
    {
        const char *name;
        QString change; // applied to a copy of the export file
    };
    const Case cases[] = {
        // Written before the lists were exported (or a legacy Jet file): no tb_cpdx at all.
        {"file without evaluatee lists", u"drop table tb_cpdx"_s},
        // Result rows keyed by the inspection's person rows, as an upgraded older database has them.
        {"results naming other keys", u"update tb_CPS set DXID=DXID+1000"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Removed first, because QFile::copy does not overwrite an existing file.
        const QString changed = QDir(exporting.folder()).filePath(u"changed.db"_s);
        QFile::remove(changed);
        ASSERT_TRUE(QFile::copy(exportFile, changed));
        {
            auto file = Database::open(ConnectionSettings::sqlite(changed), nullptr);
            ASSERT_TRUE(file);
            // The file closes at the end of this scope, before the import opens it.
            file->execute(c.change);
        }
        NullProgress none;
        const InspectionImportResult result = importInspections(target, changed, privateCopy, none);
        ASSERT_TRUE(result.outcome.ok) << result.outcome.message.toStdString();
        // Rebuilt rows carry no cadre key: nothing in the result rows says which cadre was meant.
        QSqlQuery q = target.query(u"select max(id) from tb_khManage where khName=?"_s, {u"甲考察"_s});
        ASSERT_TRUE(q.next());
        const int event = one(target, u"select id from tb_cp where khID=? and khmethod=1"_s, {q.value(0)}).toInt();
        checkEvaluatees(event, false);
    }
}

TEST_P(InspectionImportTest, AFormThatDiffersInHowBallotsAreReadOrScoredIsImportedUnderANewKey)
{
    struct Case
    {
        const char *name;
        QString change; // made to the receiving database's form of the same name and indicators
    };
    // Each case changes one field of the local form that matches by name and indicators; only the
    // unchanged case may reuse that form.
    const Case cases[] = {
        {"nothing", QString()},
        {"layout kind", u"update tb_cpb set btype=3 where id=?"_s},
        {"evaluatees per sheet", u"update tb_cpb set mNum=7 where id=?"_s},
        {"indicators per sheet", u"update tb_cpb set iNum=5 where id=?"_s},
        {"grade text", u"update tb_cpb set azh='优' where id=?"_s},
        {"grade score", u"update tb_cpb set av=95 where id=?"_s},
        {"category name", u"update tb_cpb set tbrlb1='群众' where id=?"_s},
        {"category weight", u"update tb_cpb set qz1=0.5 where id=?"_s},
        {"indicator weight", u"update tb_cpbi set qz=2 where bid=? and ord=1"_s},
        {"indicator options", u"update tb_cpbi set itemnum=3 where bid=? and ord=1"_s},
        {"indicator grade score", u"update tb_cpbi set ifz1=9 where bid=? and ord=2"_s},
    };
    NullProgress none;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Only the form of this case carries the name.
        target.execute(u"update tb_cpb set name='其他' where name='测评表'"_s);
        const int local = addForm(target, u"测评表"_s, {u"德"_s, u"才"_s});
        if (!c.change.isEmpty())
            target.execute(c.change, {local});
        const InspectionImportResult result = importInspections(target, exportFile, privateCopy, none);
        ASSERT_TRUE(result.outcome.ok) << result.outcome.message.toStdString();
        // Imports pile up across cases in the same receiving database; only the import's own form
        // count is checked.
        EXPECT_EQ(result.formsAdded, c.change.isEmpty() ? 0 : 1);
        // The latest 甲 evaluation by key, which is the one this case's import made.
        const int used = one(target, u"select cpbId from tb_cp where cpmc='甲考察测评' order by id desc"_s).toInt();
        EXPECT_EQ(used == local, c.change.isEmpty());
    }
}

// Runs every test once for each engine that availableEngines() returns, named by engineName.
INSTANTIATE_TEST_SUITE_P(Engines, InspectionImportTest, ::testing::ValuesIn(availableEngines()), engineName);
