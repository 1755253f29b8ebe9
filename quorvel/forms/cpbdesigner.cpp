/*
 * Loads a form's indicator tree and grade list and saves them back together with the form row.
 * saveCpbSet and saveMdcCp validate first, then write tb_cpb, then hand each child table (tb_cpbg
 * for groups, tb_cpbi for indicators or grades) to a PositionedRows. PositionedRows matches stored
 * rows by their ord, rewrites them in place or inserts new ones, and finally deletes whatever was
 * not rewritten. Rows must be written at positions 1, 2, 3 … before deleteSurplus, because that
 * call deletes by the last position written and by the set of keys kept. Every write of a save
 * sits between opening a Transaction and its commit, after the change record.
 */
#include "cpbdesigner.h"

#include "changelog/eventchangewatch.h"

#include "core/numbers.h"
#include "database/database.h"
#include "khmethod.h"

#include <QSqlRecord>

#include <cmath>
#include <map>
#include <set>

namespace quorvel {

namespace {

/// Rows of one child table of a form, located by position: the first row holding each `ord`.
/// Rows that are not rewritten are deleted at the end.
class PositionedRows
{
public:
    // The snapshot is taken before any write, so rows that write() inserts later are never in
    // m_all and deleteSurplus cannot take them for stale ones. Ordering by ord,id makes emplace
    // keep the lowest key when an ord repeats.
    PositionedRows(Database &db, QString table, int formId)
        : m_db(db)
        , m_table(std::move(table))
        , m_formId(formId)
    {
        QSqlQuery q =
            db.query(QStringLiteral("select id,ord from %1 where bid=? order by ord,id").arg(m_table), {formId});
        while (q.next()) {
            const int id = q.value(0).toInt();
            m_all.insert(id);
            // A row with a null ord cannot be matched by position; it stays only in m_all and is
            // removed by deleteSurplus.
            if (!q.value(1).isNull())
                m_byOrd.emplace(q.value(1).toInt(), id); // keeps the first of duplicates
        }
    }

    /// Updates the row at `ord` or appends one; returns its key.
    int write(int ord, const QStringList &columns, QVariantList values)
    {
        // A stored row at this position is updated and keeps its key, so if position 3 was held by
        // id 57, it is still id 57 afterwards and anything referring to it stays valid.
        auto found = m_byOrd.find(ord);
        if (found != m_byOrd.end()) {
            QStringList assignments;
            for (const QString &column : columns)
                assignments << column + QStringLiteral("=?");
            // The row key goes last so it binds the trailing "id=?" after the column values.
            values << found->second;
            m_db.execute(QStringLiteral("update %1 set %2 where id=?").arg(m_table, assignments.join(QLatin1Char(','))),
                         values);
            m_kept.insert(found->second);
            return found->second;
        }
        // With no row at this ord, a new row is inserted and the value db.insert returns for the
        // id column becomes its key.
        const int id = int(m_db.insert(m_table, columns, values, QStringLiteral("id")));
        m_kept.insert(id);
        return id;
    }

    /// Deletes the rows beyond `count`, and any row of broken older data (a repeated or missing
    /// `ord`) that was not rewritten.
    void deleteSurplus(int count)
    {
        // This runs in two passes: first every row whose ord exceeds the count written, then every
        // key from the snapshot that write() did not touch. For example, stored ords 1,1,2 with
        // ids 10,11,12 and two writes rewrite 10 and 12, and 11 goes in the second pass.
        m_db.execute(m_db.dialect().sqlDelete() + QStringLiteral(" from %1 where bid=? and ord>?").arg(m_table),
                     {m_formId, count});
        for (int id : m_all) {
            if (!m_kept.contains(id))
                m_db.execute(m_db.dialect().sqlDelete() + QStringLiteral(" from %1 where id=?").arg(m_table), {id});
        }
    }

private:
    Database &m_db;
    QString m_table;
    int m_formId;
    // m_byOrd maps each ord to the first key holding it, m_all holds every key found at
    // construction, and m_kept holds the keys written during this save.
    std::map<int, int> m_byOrd;
    std::set<int> m_all;
    std::set<int> m_kept;
};

// This order must match indicatorValues value for value: caption, weight and option count, four
// description/score pairs, then ord, group key and form key, 14 columns in all.
const QStringList &indicatorColumns()
{
    static const QStringList columns = [] {
        QStringList c{QStringLiteral("cpi"), QStringLiteral("qz"), QStringLiteral("itemnum")};
        for (int k = 1; k <= 4; ++k)
            c << QStringLiteral("idesc%1").arg(k) << QStringLiteral("ifz%1").arg(k);
        c << QStringLiteral("ord") << QStringLiteral("cpgId") << QStringLiteral("bid");
        return c;
    }();
    return columns;
}

QVariantList indicatorValues(const TCpItemData &item, const QString &caption, int ord, const QVariant &groupId,
                             int formId)
{
    // For example, an optionCount of 0 is stored as 1, and only the first description/score pair
    // keeps its text.
    const int options = std::clamp(item.optionCount, 1, 4);
    QVariantList v{caption, item.weight, options};
    for (int k = 0; k < 4; ++k) {
        // Options beyond the count are cleared so a reused row keeps nothing stale.
        if (k < options)
            v << item.descriptions[k] << item.scores[k];
        else
            v << QVariant(QMetaType(QMetaType::QString)) << QVariant(QMetaType(QMetaType::Int));
    }
    v << ord << groupId << formId;
    return v;
}

/// What an entry is saved as when it is written as an indicator. A group loaded from the
/// database has no record; it becomes an indicator with weight 1 and the default options.
TCpItemData itemOf(const IndicatorEntry &entry)
{
    return entry.data ? *entry.data : TCpItemData{};
}

// A new form goes through insertCpb, which also sets form.id. An existing row gets only the
// designer's columns (name, title, method, sheet size, bzgb, indicator count, qqItem2 and the four
// category/weight pairs), so btype, dw, isold and the grade columns keep their stored values.
void writeFormRow(Database &db, CpbRecord &form, bool isNew)
{
    if (isNew) {
        insertCpb(db, form);
        return;
    }
    QStringList columns{QStringLiteral("name"),   QStringLiteral("title"), QStringLiteral("khmethod"),
                        QStringLiteral("mNum"),   QStringLiteral("bzgb"),  QStringLiteral("iNum"),
                        QStringLiteral("qqItem2")};
    QVariantList values{form.name, form.title, form.khmethod, form.mNum, form.bzgb, form.iNum, form.qqItem2};
    for (int i = 0; i < 4; ++i) {
        columns << QStringLiteral("tbrlb%1").arg(i + 1) << QStringLiteral("qz%1").arg(i + 1);
        values << form.tbrlb[i] << form.qz[i];
    }
    QStringList assignments;
    for (const QString &column : columns)
        assignments << column + QStringLiteral("=?");
    values << form.id;
    db.execute(QStringLiteral("update tb_cpb set %1 where id=?").arg(assignments.join(QLatin1Char(','))), values);
}

} // namespace

// Groups are read first in ord order and their tree positions are remembered by key, so each
// indicator read afterwards can be attached under its group; group entries carry no item record.
IndicatorTree loadIndicatorTree(const Database &db, int formId)
{
    IndicatorTree tree;
    std::map<int, size_t> groupIndex;
    QSqlQuery groups = db.query(QStringLiteral("select id,cpgName from tb_cpbg where bid=? order by ord"), {formId});
    while (groups.next()) {
        groupIndex[groups.value(0).toInt()] = tree.size();
        tree.push_back({VarText(groups.value(1)), std::nullopt, {}});
    }
    // A form with no group rows keeps every indicator at the first level, whatever its cpgId
    // holds.
    const bool hasGroups = !tree.empty();
    QSqlQuery items = db.query(QStringLiteral("select * from tb_cpbi where bid=? order by ord"), {formId});
    while (items.next()) {
        const QSqlRecord row = items.record();
        TCpItemData item;
        item.name = VarText(row.value(QStringLiteral("cpi")));
        // For example, a stored weight of 2.7 loads as 2, and saving it back writes 2.
        item.weight = std::trunc(row.value(QStringLiteral("qz")).toDouble()); // the dialog edits whole numbers
        // An itemnum of 6 loads as 4 options and one of 0 as a single option; slots past the count
        // are blanked, not read.
        item.optionCount = std::clamp(VarInt(row.value(QStringLiteral("itemnum"))), 1, 4);
        for (int k = 0; k < 4; ++k) {
            if (k < item.optionCount) {
                item.descriptions[k] = VarText(row.value(QStringLiteral("idesc%1").arg(k + 1)));
                item.scores[k] = VarInt(row.value(QStringLiteral("ifz%1").arg(k + 1)));
            } else {
                item.descriptions[k].clear();
                item.scores[k] = 0;
            }
        }
        IndicatorEntry entry{item.name, item, {}};
        if (hasGroups) {
            auto group = groupIndex.find(VarInt(row.value(QStringLiteral("cpgId"))));
            // An indicator whose group is gone is kept at the first level rather than lost.
            if (group != groupIndex.end()) {
                tree[group->second].children.push_back(std::move(entry));
                continue;
            }
        }
        tree.push_back(std::move(entry));
    }
    return tree;
}

// Only 4 gives Layout1; any other value, including 0 or 2, gives Layout2.
LayoutChoice layoutChoiceOf(int btype)
{
    return btype == 4 ? LayoutChoice::Layout1 : LayoutChoice::Layout2;
}

Outcome saveCpbSet(Database &db, CpbRecord &form, LayoutChoice layout, const IndicatorTree &tree, bool isNew)
{
    // All checks come before any write, so a refusal leaves both the database and the record
    // untouched.
    if (form.name.isEmpty())
        return Outcome::refused(QStringLiteral("测评表名称不能为空!"));
    if (form.khmethod != Khmethod::CadreEvaluation && form.khmethod != Khmethod::TeamEvaluation
        && form.khmethod != Khmethod::TeamSurvey)
        return Outcome::refused(QStringLiteral("请选择测评类型!"));
    if (tree.empty())
        return Outcome::refused(QStringLiteral("请输出测评项目!"));

    // Team surveys get bzgb 0 and have qqItem2 forced to equal qqItem1; the other two accepted
    // types get bzgb 1.
    form.bzgb = form.khmethod == Khmethod::TeamSurvey ? 0 : 1;
    if (form.bzgb == 0 && form.qqItem1 != form.qqItem2)
        form.qqItem2 = form.qqItem1;
    const int depth = treeDepth(tree);
    // Only a new form gets a btype: 2 for a survey, otherwise 4 for Layout1 and 1 for Layout2. An
    // existing form keeps its stored value, which writeFormRow does not write.
    if (isNew) {
        if (form.bzgb == 0)
            form.btype = 2;
        else
            form.btype = layout == LayoutChoice::Layout1 ? 4 : 1;
    }
    // With groups, iNum is the sum of their children, so groups of 3 and 2 indicators give 5;
    // without groups it is one per entry.
    int indicatorCount = 0;
    for (const IndicatorEntry &entry : tree)
        indicatorCount += depth >= 1 ? int(entry.children.size()) : 1;
    form.iNum = indicatorCount;

    Transaction tx(db);
    // The watch is created before any write, with 0 for a new form that has no id yet. record()
    // runs after all child rows, with the final id.
    const FormChangeWatch changes(db, isNew ? 0 : form.id);
    writeFormRow(db, form, isNew);
    // These are built after writeFormRow so that form.id is set even for a new form; a new form
    // has no child rows yet, so each of its writes inserts.
    PositionedRows groups(db, QStringLiteral("tb_cpbg"), form.id);
    PositionedRows indicators(db, QStringLiteral("tb_cpbi"), form.id);
    // n numbers indicators across the whole form without restarting per group, so tb_cpbi ords run
    // 1..n; g numbers groups.
    int n = 0;
    int g = 0;
    for (const IndicatorEntry &entry : tree) {
        if (depth >= 1) {
            ++g;
            const int groupId = groups.write(
                g, {QStringLiteral("iNum"), QStringLiteral("ord"), QStringLiteral("cpgName"), QStringLiteral("bid")},
                {int(entry.children.size()), g, entry.caption, form.id});
            for (const IndicatorEntry &child : entry.children) {
                ++n;
                indicators.write(n, indicatorColumns(),
                                 indicatorValues(itemOf(child), child.caption, n, groupId, form.id));
            }
        } else {
            ++n;
            // A first-level indicator gets a typed null group key.
            indicators.write(
                n, indicatorColumns(),
                indicatorValues(itemOf(entry), entry.caption, n, QVariant(QMetaType(QMetaType::Int)), form.id));
        }
    }
    // These run after every write. When depth is 0, g stays 0 and every group row of the form is
    // deleted.
    groups.deleteSurplus(g);
    indicators.deleteSurplus(n);
    changes.record(db, form.id);
    tx.commit();
    return Outcome::success();
}

// Grades share tb_cpbi with indicators, but only the caption and the fv score columns are read.
std::vector<GradeDef> loadGrades(const Database &db, int formId)
{
    std::vector<GradeDef> grades;
    QSqlQuery q = db.query(QStringLiteral("select cpi,fv from tb_cpbi where bid=? order by ord"), {formId});
    while (q.next())
        grades.push_back({VarText(q.value(0)), q.value(1).toDouble()});
    return grades;
}

// The method code is forced to the extended one, and iNum becomes the grade count before anything
// is written.
Outcome saveMdcCp(Database &db, CpbRecord &form, const std::vector<GradeDef> &grades, bool isNew)
{
    if (form.name.isEmpty())
        return Outcome::refused(QStringLiteral("测评表名称不能为空!"));
    if (grades.empty())
        return Outcome::refused(QStringLiteral("请设置评价等次!"));
    form.khmethod = Khmethod::Extended;
    form.iNum = int(grades.size());

    Transaction tx(db);
    const FormChangeWatch changes(db, isNew ? 0 : form.id);
    // An update writes no khmethod, btype or grade-caption columns; it writes only name, title,
    // sheet size, grade count and the category/weight pairs.
    if (isNew) {
        insertCpb(db, form);
    } else {
        QStringList assignments{QStringLiteral("name=?"), QStringLiteral("title=?"), QStringLiteral("mNum=?"),
                                QStringLiteral("iNum=?")};
        QVariantList values{form.name, form.title, form.mNum, form.iNum};
        for (int i = 0; i < 4; ++i) {
            assignments << QStringLiteral("tbrlb%1=?").arg(i + 1) << QStringLiteral("qz%1=?").arg(i + 1);
            values << form.tbrlb[i] << form.qz[i];
        }
        values << form.id;
        db.execute(QStringLiteral("update tb_cpb set %1 where id=?").arg(assignments.join(QLatin1Char(','))), values);
    }
    PositionedRows rows(db, QStringLiteral("tb_cpbi"), form.id);
    int k = 0;
    for (const GradeDef &grade : grades) {
        ++k;
        // Shrinking from 5 grades to 3 rewrites positions 1 to 3, and deleteSurplus(3) then
        // removes ords 4 and 5.
        rows.write(k, {QStringLiteral("cpi"), QStringLiteral("ord"), QStringLiteral("fv"), QStringLiteral("bid")},
                   {grade.description, k, grade.score, form.id});
    }
    rows.deleteSurplus(k);
    // The change is recorded after the grade rows, so it runs against the final id and rows.
    changes.record(db, form.id);
    tx.commit();
    return Outcome::success();
}

} // namespace quorvel
