/*
 * Declares the form and evaluation tables in the order formAndEvaluationTables returns them. The
 * wide tables are built by helper functions that append columns in groups, with loops generating
 * the numbered count and score columns. The resulting column order is part of the schema and
 * matches what an upgrade produces. kCpsIndicatorGroups from schemacatalog.h sets how many
 * indicator groups tb_CPS gets, and so how wide that table is.
 */
#include "schemacatalog.h"
#include "schematables_p.h"

namespace quorvel::schemaparts {

using namespace col;
using namespace Qt::StringLiterals;

namespace {

// Applies one column maker to each name in order. Only makers taking just a name fit the pointer,
// such as longText, real and integer; text, which also needs a width, cannot be passed.
QList<ColumnDef> columnsOf(const QStringList &names, ColumnDef (*make)(const QString &))
{
    QList<ColumnDef> result;
    for (const QString &name : names)
        result << make(name);
    return result;
}

// Columns go in append order: the key, name and title, then the integer settings, isold and
// LastTime, then the numbered tbrlb columns as long text and the numbered qz columns as reals,
// then the letter columns and their values.
TableDef cpbTable()
{
    TableDef t{u"tb_cpb"_s, {autoKey(u"id"_s), longText(u"name"_s), longText(u"title"_s)}, {}};
    t.columns << integers({u"khmethod", u"btype", u"bzgb", u"iNum", u"mNum"});
    t.columns << boolean(u"isold"_s) << date(u"LastTime"_s);
    t.columns << columnsOf(numbered(u"tbrlb"_s, 1, 4), longText);
    t.columns << columnsOf(numbered(u"qz"_s, 1, 4), real);
    t.columns << longTexts({u"a", u"b", u"c", u"d", u"azh", u"bzh", u"czh", u"dzh"});
    t.columns << integers({u"av", u"bv", u"cv", u"dv", u"avzh", u"bvzh", u"cvzh", u"dvzh"});
    t.columns << integers({u"optNum1", u"optNum2", u"qqItem1", u"qqItem2"});
    t.columns << longText(u"dw"_s);
    return t;
}

// The trailing loop appends idesc1, ifz1, idesc2, ifz2 … idesc4, ifz4, interleaved. For i = 2 it
// adds idesc2 as 50-character text and then ifz2, so maxLengthOf gives 50 for each idesc column.
TableDef cpbiTable()
{
    TableDef t{u"tb_cpbi"_s,
               {autoKey(u"id"_s), integer(u"bid"_s), integer(u"cpgId"_s), longText(u"cpi"_s), integer(u"ord"_s),
                real(u"fv"_s), real(u"qz"_s), integer(u"itemnum"_s)},
               {{u"IX_tb_cpbi_bid"_s, {u"bid"_s}}}};
    // Added by the upgrade in this order: each description followed by its score.
    for (int i = 1; i <= 4; ++i)
        t.columns << text(u"idesc"_s + QString::number(i), 50) << integer(u"ifz"_s + QString::number(i));
    return t;
}

TableDef cpTable()
{
    TableDef t{u"tb_cp"_s, {autoKey(u"id"_s)}, {}};
    t.columns << longTexts({u"cpmc", u"cplb", u"dw", u"khz", u"khzz"});
    t.columns << date(u"khDate"_s);
    t.columns << integers({u"khmethod", u"dwid", u"cpbId", u"tbrlbs", u"OutP", u"RevP", u"validP", u"UnValidP"});
    t.columns << columnsOf(numbered(u"tbrlb"_s, 1, 4), longText);
    t.columns << columnsOf(numbered(u"qz"_s, 1, 4), real);
    t.columns << integer(u"khID"_s);
    // Unlike the numbered tbrlb columns before them, these two are width-limited text, so
    // maxLengthOf returns 50 for them and 0 for the long-text ones.
    t.columns << text(u"tbrlb5"_s, 50) << text(u"tbrlb6"_s, 50);
    return t;
}

TableDef cpsTable()
{
    // The CPID index is declared before its column appears in the list; the integers appended
    // below supply it.
    TableDef t{u"tb_CPS"_s, {autoKey(u"id"_s)}, {{u"IX_tb_CPS_CPID"_s, {u"CPID"_s}}}};
    t.columns << integers({u"CPID", u"DXID", u"tbr", u"ord"});
    t.columns << longText(u"t1"_s) << longText(u"t2"_s) << boolean(u"checked"_s);
    t.columns << reals({u"f0", u"f01", u"f02"});
    // I0_0 to I0_4 come first, outside the indicator loop. Group 0 has no score column of its own
    // here; f0 is among the reals above.
    for (int grade = 0; grade <= 4; ++grade)
        t.columns << integer(u"I0_"_s + QString::number(grade));
    // Each group adds five grade counts, then its score; group 3 gives I3_0 … I3_4 and then f3.
    // With kCpsIndicatorGroups at 100 that is 600 columns, and ActiveP ends the table as column
    // 617 counting the key. Changing the constant changes both the width and ActiveP's position.
    for (int i = 1; i <= kCpsIndicatorGroups; ++i) {
        const QString prefix = u"I"_s + QString::number(i) + u'_';
        for (int grade = 0; grade <= 4; ++grade)
            t.columns << integer(prefix + QString::number(grade));
        t.columns << real(u"f"_s + QString::number(i));
    }
    t.columns << integer(u"ActiveP"_s);
    return t;
}

TableDef cps1Table()
{
    TableDef t{u"tb_CPS1"_s, {autoKey(u"id"_s)}, {}};
    t.columns << integers({u"CPID", u"DXID", u"dxOrd", u"ord"});
    t.columns << longText(u"t1"_s);
    // The digit is the rater category (0 = all ballots), the letter the grade.
    for (int category = 0; category <= 4; ++category) {
        // Twenty counts in category-major order: I0_A … I0_D, then I1_A and so on up to I4_D.
        for (const QChar grade : {u'A', u'B', u'C', u'D'})
            t.columns << integer(u"I"_s + QString::number(category) + u'_' + grade);
    }
    t.columns << reals({u"f0", u"f1", u"f2", u"f3", u"f4", u"f01"});
    return t;
}

TableDef cpsxTable()
{
    TableDef t{u"tb_CPSX"_s,
               {autoKey(u"id"_s), boolean(u"checked"_s), integer(u"CPID"_s), integer(u"ord"_s), integer(u"tbr"_s),
                text(u"t1"_s, 255), text(u"t2"_s, 255), integer(u"DXID"_s), integer(u"DXTYPE"_s)},
               {}};
    t.columns << columnsOf(numbered(u"I"_s, 1, 8), integer);
    t.columns << real(u"f0"_s) << integer(u"ZPS"_s);
    return t;
}

// Shared by tb_CPChart1 and tb_cpchart2: a long-text t1 and the numbered real f columns from 1 to
// 10. Table names are matched case-insensitively by findSchemaTable, so their different spellings
// do not matter there.
TableDef chartTable(const QString &name)
{
    TableDef t{name, {autoKey(u"id"_s), longText(u"t1"_s)}, {}};
    t.columns << columnsOf(numbered(u"f"_s, 1, 10), real);
    return t;
}

} // namespace

QList<TableDef> formAndEvaluationTables()
{
    QList<TableDef> tables;
    tables << cpbTable();
    // One index over bid and then ord, so one bid's rows can be read in ord order straight from
    // the index.
    tables << TableDef{
        u"tb_cpbg"_s,
        {autoKey(u"id"_s), integer(u"bid"_s), longText(u"cpgName"_s), integer(u"iNum"_s), integer(u"ord"_s)},
        {{u"IX_tb_cpbg_bid"_s, {u"bid"_s, u"ord"_s}}}};
    tables << cpbiTable();

    // Built in steps: the numbered tbrPos columns, then the dx and xm position and direction
    // columns, are appended after the first six in this order.
    TableDef doc{u"tb_cpbdoc"_s,
                 {autoKey(u"id"_s), integer(u"cpbid"_s), longText(u"fName"_s), binary(u"Binfile"_s),
                  integer(u"outSel"_s), longText(u"dwPos"_s)},
                 {{u"IX_tb_cpbdoc_cpbid"_s, {u"cpbid"_s}}}};
    doc.columns << columnsOf(numbered(u"tbrPos"_s, 1, 4), longText);
    doc.columns << longText(u"dxPos"_s) << longText(u"xmPos"_s) << integer(u"dxDire"_s) << integer(u"xmDire"_s);
    tables << doc;

    tables << cpTable();
    tables << TableDef{u"tb_cpdx"_s,
                       {autoKey(u"id"_s), integer(u"cpid"_s), integer(u"cid"_s), integer(u"ord"_s),
                        integer(u"pageNo"_s), longText(u"dxname"_s)},
                       {{u"IX_tb_cpdx_cpid"_s, {u"cpid"_s}}}};
    tables << TableDef{u"tb_cpby"_s,
                       {autoKey(u"cpbyid"_s), integer(u"cpid"_s), integer(u"mNum"_s), integer(u"RevP"_s),
                        longText(u"name"_s), longText(u"xms"_s)},
                       {{u"IX_tb_cpby_cpid"_s, {u"cpid"_s}}}};
    tables << TableDef{u"tb_CPInput"_s,
                       {autoKey(u"id"_s), integer(u"CPID"_s), integer(u"CPBYID"_s), integer(u"ord"_s),
                        integer(u"tbrlb"_s), longText(u"abcd"_s)},
                       {{u"IX_tb_CPInput_CPID"_s, {u"CPID"_s}},
                        // ballots are loaded by sheet and number
                        {u"IX_tb_CPInput_CPBYID"_s, {u"CPBYID"_s, u"ord"_s}}}};
    tables << cpsTable();
    tables << cps1Table();
    tables << cpsxTable();

    // The integer counts, text1 and the reals are appended in three groups; that order is the
    // table's column order.
    TableDef detail{u"tb_CpDetail"_s, {autoKey(u"id"_s)}, {}};
    detail.columns << integers({u"CPID", u"ord", u"allNum", u"_as", u"bs", u"cs", u"ds", u"tValidP", u"validP"});
    detail.columns << longText(u"text1"_s);
    detail.columns << reals({u"score", u"ap", u"bp", u"cp", u"dp"});
    tables << detail;

    tables << chartTable(u"tb_CPChart1"_s);
    tables << chartTable(u"tb_cpchart2"_s);
    tables << TableDef{u"tb_ZHPJ"_s,
                       {autoKey(u"id"_s), integer(u"cpid"_s), real(u"qz"_s), integer(u"khid"_s)},
                       {{u"PX_tb_ZHPJ"_s, {u"khid"_s}}}};
    tables << TableDef{
        u"tb_CCPJG"_s, {autoKey(u"id"_s), integer(u"cid"_s), integer(u"cpid"_s)}, {{u"IX_tb_CCPJG_cid"_s, {u"cid"_s}}}};
    return tables;
}

} // namespace quorvel::schemaparts
