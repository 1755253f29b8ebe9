/*
 * Stores and numbers one sheet's ballots in tb_CPInput, each row holding a number ord, a category
 * tbrlb and a mark string abcd. Each changing method opens a Transaction and calls lockSheet
 * before reading numbers. It then writes, records the change through ChangeLog and commits. count
 * reads per-category and total figures. shownOnSheet caches the grades the form offers per
 * position, so that save can compare a stored ballot with the edited one. updateReceived copies
 * each sheet's ballot count into tb_cpby.RevP.
 */
#include "ballotstore.h"

#include "changelog/changelog.h"
#include "core/progress.h"
#include "database/database.h"
#include "database/dberror.h"
#include "database/helpers/bulkinsert.h"
#include "forms/sheetfactory.h"
#include "markstring.h"

#include <QSqlQuery>

namespace quorvel {

namespace {

using namespace Qt::StringLiterals;

QString insertStatement(int rows)
{
    QString sql = u"insert into tb_CPInput (CPID,CPBYID,ord,tbrlb,abcd) values "_s;
    // One placeholder group per row; for example, rows 2 gives "values (?,?,?,?,?),(?,?,?,?,?)".
    // Here it is only called with 1.
    for (int i = 0; i < rows; ++i)
        sql += i == 0 ? u"(?,?,?,?,?)"_s : u",(?,?,?,?,?)"_s;
    return sql;
}

std::optional<LoggedBallot> logged(const std::optional<Ballot> &ballot)
{
    return ballot ? std::optional<LoggedBallot>(LoggedBallot{ballot->tbrlb, ballot->abcd}) : std::nullopt;
}

} // namespace

BallotStore::BallotStore(Database &db, int cpid, int cpbyid)
    : m_db(db)
    , m_cpid(cpid)
    , m_cpbyid(cpbyid)
{
}

std::optional<Ballot> BallotStore::load(int ord) const
{
    // When several rows share a number, ordering by id makes load return the earliest-inserted
    // one.
    QSqlQuery q =
        m_db.query(u"select id,ord,tbrlb,abcd from tb_CPInput where CPBYID=? and ord=? order by id"_s, {m_cpbyid, ord});
    if (!q.next())
        return std::nullopt;
    return Ballot{q.value(0).toLongLong(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toString()};
}

std::optional<Ballot> BallotStore::loadById(qint64 id) const
{
    // Also filtering by CPBYID means a key belonging to another sheet loads nothing.
    QSqlQuery q = m_db.query(u"select id,ord,tbrlb,abcd from tb_CPInput where id=? and CPBYID=?"_s, {id, m_cpbyid});
    if (!q.next())
        return std::nullopt;
    return Ballot{q.value(0).toLongLong(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toString()};
}

int BallotStore::maxOrd() const
{
    // max over no rows is NULL, which toInt turns into 0.
    return m_db.scalar(u"select max(ord) from tb_CPInput where CPBYID=?"_s, {m_cpbyid}).toInt();
}

BallotCounts BallotStore::count() const
{
    BallotCounts counts;
    QSqlQuery q =
        m_db.query(u"select tbrlb,count(id) as tNum from tb_CPInput where CPBYID=? group by tbrlb"_s, {m_cpbyid});
    while (q.next()) {
        // A NULL category and any value outside 1…4 are added to withoutCategory; for example, 2
        // rows with 0 and 1 with 7 give 3.
        const int category = q.value(0).isNull() ? 0 : q.value(0).toInt();
        const int n = q.value(1).toInt();
        if (category >= 1 && category <= 4)
            counts.perCategory[category - 1] = n;
        else
            counts.withoutCategory = counts.withoutCategory.value_or(0) + n;
    }
    QSqlQuery totals =
        m_db.query(u"select max(ord) as mord,count(ord) as cord from tb_CPInput where CPBYID=?"_s, {m_cpbyid});
    // Without ballots, max(ord) is NULL and all three totals stay empty. Otherwise blank counts
    // the numbers up to the highest that hold no row; for example, highest 10 with 8 rows gives 2.
    if (totals.next() && !totals.value(0).isNull()) {
        counts.total = totals.value(0).toInt();
        counts.nonBlank = totals.value(1).toInt();
        counts.blank = *counts.total - *counts.nonBlank;
    }
    return counts;
}

bool BallotStore::needsBlankQuestion(const QString &marks, SaveMode mode)
{
    return marks.isEmpty() && mode == SaveMode::Explicit;
}

void BallotStore::lockSheet() const
{
    // A no-op update takes the sheet row's write lock on both engines (SQLite: the database's);
    // it is held to the end of the transaction, so the next appender waits for our numbers.
    m_db.execute(u"update tb_cpby set RevP=RevP where cpbyid=?"_s, {m_cpbyid});
}

BallotStore::SaveResult BallotStore::save(int ord, qint64 loadedId, const QString &marks, int category, SaveMode mode)
{
    SaveResult result{false, ord};
    // An automatic save of empty marks returns written false under the given number. An explicit
    // one stores a blank ballot.
    if (marks.isEmpty() && mode == SaveMode::Automatic)
        return result;
    Transaction transaction(m_db);
    lockSheet();
    // The ballot loaded is edited by its key, wherever another computer's insert or delete has
    // moved it. A number taken, or a ballot deleted, meanwhile gets a new number after the last,
    // so that no one's ballot is overwritten.
    std::optional<Ballot> stored = loadedId != 0 ? loadById(loadedId) : load(ord);
    // The four cases are handled in turn. With no loaded key and a row now at ord, another
    // computer took the number, so a new ballot goes after the last. With a loaded key still
    // present, the ballot keeps its current number. With a loaded key that is gone, a new ballot
    // goes after the last. With no loaded key and nothing at ord, the ballot is inserted under
    // ord.
    if (stored && loadedId == 0) {
        result.ord = maxOrd() + 1;
        stored.reset();
    } else if (stored) {
        result.ord = stored->ord;
    } else if (loadedId != 0) {
        result.ord = maxOrd() + 1;
    }
    if (stored) {
        // The sheet gives "*" for every unmarked position; a stored string that reads the same
        // (shorter, or with the scanner's "#") is left as it is.
        if (MarkString::reading(shownOnSheet(stored->abcd)) == MarkString::reading(marks) && stored->tbrlb == category)
            return result;
        m_db.execute(u"update tb_CPInput set abcd=?,tbrlb=? where id=?"_s, {marks, category, stored->id});
    } else {
        m_db.execute(insertStatement(1), {m_cpid, m_cpbyid, result.ord, category, marks});
    }
    // The log gets the previous ballot (none for an insert) and the new one, under the number
    // actually used.
    ChangeLog::ballotSaved(m_db, m_cpid, m_cpbyid, result.ord, logged(stored), LoggedBallot{category, marks});
    transaction.commit();
    result.written = true;
    return result;
}

QString BallotStore::shownOnSheet(const QString &marks) const
{
    // The layout is read once per store. Emplacing before building means a form that cannot be
    // laid out leaves an empty vector and is not tried again.
    if (!m_gradesShown) {
        m_gradesShown.emplace();
        const int formId = m_db.scalar(u"select cpbId from tb_cp where id=?"_s, {m_cpid}).toInt();
        const std::unique_ptr<SheetModel> sheet = createSheet(m_db, formId);
        if (sheet) {
            for (int p = 0; p < sheet->totalPositions(); ++p)
                m_gradesShown->push_back(sheet->optionsShown(p));
        }
    }
    if (m_gradesShown->empty())
        return MarkString::withoutTrailingStars(marks);
    QString shown = marks;
    for (qsizetype p = 0; p < shown.size(); ++p) {
        // Example: a position offering 4 grades turns "E" (option 4) into "*" but keeps "C"
        // (option 2). Positions beyond the layout offer 0, so any grade there becomes "*".
        // Characters that are not grades stay as they are.
        const int option = shown.at(p).unicode() - u'A';
        const int offered = p < qsizetype(m_gradesShown->size()) ? (*m_gradesShown)[size_t(p)] : 0;
        if (MarkString::isGrade(shown.at(p), true) && option >= offered)
            shown[p] = u'*';
    }
    return MarkString::withoutTrailingStars(shown);
}

void BallotStore::insertAt(int ord)
{
    Transaction transaction(m_db);
    lockSheet();
    // Using >= moves the ballot at ord as well, which frees that number; for example, insertAt(3)
    // turns 3, 4, 5 into 4, 5, 6.
    const int moved = m_db.execute(u"update tb_CPInput set ord=ord+1 where CPBYID=? and ord>=?"_s, {m_cpbyid, ord});
    if (moved > 0)
        ChangeLog::ballotsChanged(m_db, QString::fromUtf16(changekind::BallotsRenumbered), m_cpid, m_cpbyid, moved,
                                  u"第%1张起后移一张"_s.arg(ord));
    transaction.commit();
}

void BallotStore::deleteAt(int ord)
{
    Transaction transaction(m_db);
    lockSheet();
    // The ballot is read before the delete so that the log can record what was removed.
    const std::optional<Ballot> gone = load(ord);
    m_db.execute(m_db.dialect().sqlDelete() + u" from tb_CPInput where CPBYID=? and ord=?"_s, {m_cpbyid, ord});
    // Closes the gap: deleteAt(2) on ballots 1…5 removes 2 and renumbers 3, 4, 5 as 2, 3, 4. The
    // renumbering alone is logged only when no ballot was stored at ord.
    const int moved = m_db.execute(u"update tb_CPInput set ord=ord-1 where CPBYID=? and ord>?"_s, {m_cpbyid, ord});
    if (gone)
        ChangeLog::ballotSaved(m_db, m_cpid, m_cpbyid, ord, logged(gone), std::nullopt);
    else if (moved > 0)
        ChangeLog::ballotsChanged(m_db, QString::fromUtf16(changekind::BallotsRenumbered), m_cpid, m_cpbyid, moved,
                                  u"第%1张后前移一张"_s.arg(ord));
    transaction.commit();
}

void BallotStore::deleteAll(bool wholeEvent)
{
    Transaction transaction(m_db);
    lockSheet();
    const int deleted =
        wholeEvent ? m_db.execute(m_db.dialect().sqlDelete() + u" from tb_CPInput where CPID=?"_s, {m_cpid})
                   : m_db.execute(m_db.dialect().sqlDelete() + u" from tb_CPInput where CPBYID=?"_s, {m_cpbyid});
    if (deleted > 0)
        ChangeLog::ballotsChanged(m_db, QString::fromUtf16(changekind::BallotsDeleted), m_cpid, m_cpbyid, deleted,
                                  wholeEvent ? u"全部测评页"_s : u"本测评页"_s);
    transaction.commit();
}

int BallotStore::renumber()
{
    Transaction transaction(m_db);
    lockSheet();
    std::vector<std::pair<qint64, int>> rows;
    // Ordering by ord, then id, keeps ties in insertion order; for example, numbers 2, 2, 5 become
    // 1, 2, 3. Only rows whose number changes are updated, and the return value is the row count
    // (0 without rows).
    QSqlQuery q = m_db.query(u"select id,ord from tb_CPInput where CPBYID=? order by ord,id"_s, {m_cpbyid});
    while (q.next())
        rows.emplace_back(q.value(0).toLongLong(), q.value(1).toInt());
    int next = 0;
    int changed = 0;
    for (const auto &[id, ord] : rows) {
        ++next;
        if (ord != next)
            changed += m_db.execute(u"update tb_CPInput set ord=? where id=?"_s, {next, id});
    }
    if (changed > 0)
        ChangeLog::ballotsChanged(m_db, QString::fromUtf16(changekind::BallotsRenumbered), m_cpid, m_cpbyid, changed,
                                  u"清理空白页并重新排序"_s);
    transaction.commit();
    return next;
}

void BallotStore::copyToRange(int from, int to, const QString &marks, int category)
{
    // A start below 1 also changes nothing.
    if (from > to || from < 1)
        return;
    Transaction transaction(m_db);
    lockSheet();
    int changed = 0;
    for (int ord = from; ord <= to; ++ord) {
        if (const auto stored = load(ord)) {
            // Unlike save, this compares the exact string, so a string differing only in trailing
            // "*" is rewritten.
            if (stored->abcd != marks || stored->tbrlb != category)
                changed +=
                    m_db.execute(u"update tb_CPInput set abcd=?,tbrlb=? where id=?"_s, {marks, category, stored->id});
        } else {
            changed += m_db.execute(insertStatement(1), {m_cpid, m_cpbyid, ord, category, marks});
        }
    }
    if (changed > 0)
        ChangeLog::ballotsChanged(m_db, QString::fromUtf16(changekind::BallotsCopied), m_cpid, m_cpbyid, changed,
                                  u"第%1至%2张：%3"_s.arg(from).arg(to).arg(ChangeLog::ballotText({category, marks})));
    transaction.commit();
}

int BallotStore::append(const std::vector<NewBallot> &ballots, bool replace, Progress &progress, const QString &source)
{
    FinishProgress finish{progress};
    if (ballots.empty())
        return 0;
    Transaction transaction(m_db);
    lockSheet();
    int first = 1;
    // With replace, numbering restarts at 1 after the delete. Otherwise it follows the highest
    // number; for example, maxOrd 7 gives 8, 9 …
    if (replace)
        m_db.execute(m_db.dialect().sqlDelete() + u" from tb_CPInput where CPBYID=?"_s, {m_cpbyid});
    else
        first = maxOrd() + 1;
    insertRows(ballots, first, progress);
    ChangeLog::ballotsChanged(
        m_db, QString::fromUtf16(source.isEmpty() ? changekind::BallotsPasted : changekind::BallotsImported), m_cpid,
        m_cpbyid, int(ballots.size()), replace ? source + u" 清空后导入"_s : source);
    transaction.commit();
    return first;
}

void BallotStore::insertRows(const std::vector<NewBallot> &ballots, int firstOrd, Progress &progress)
{
    progress.start(u"正在载入机读卡数据，请等待..."_s, int(ballots.size()));
    BulkInsert rows(m_db, u"tb_CPInput"_s, {u"CPID"_s, u"CPBYID"_s, u"ord"_s, u"tbrlb"_s, u"abcd"_s});
    int ord = firstOrd;
    for (const NewBallot &ballot : ballots) {
        rows.add(m_cpid).add(m_cpbyid).add(ord++);
        // A missing category is stored as NULL, which count reports under withoutCategory.
        if (ballot.tbrlb)
            rows.add(*ballot.tbrlb);
        else
            rows.addNull();
        rows.add(ballot.abcd);
        rows.endRow();
        progress.step();
    }
    rows.finish();
}

void BallotStore::updateReceived(Database &db, int cpid)
{
    Transaction transaction(db);
    std::vector<std::pair<int, int>> counts;
    // The grouped query returns only sheets holding ballots, so sheets without any keep their
    // RevP.
    QSqlQuery q = db.query(u"select count(id) as cid,cpbyid from tb_CPInput where CPID=? group by cpbyid"_s, {cpid});
    while (q.next())
        counts.emplace_back(q.value(0).toInt(), q.value(1).toInt());
    // All counts are read in full before any update runs.
    for (const auto &[cid, sheet] : counts)
        db.execute(u"update tb_cpby set RevP=? where cpid=? and cpbyid=?"_s, {cid, cpid, sheet});
    transaction.commit();
}

} // namespace quorvel
