/*
 * Declares the settings, account, group, department, person, position and code-list tables as
 * TableDef values, in the order schemaTables puts first and createSchema creates them. Each
 * TableDef lists its columns and its named indexes. The person table is assembled in steps, and
 * the order in which columns are appended is the column order of its CREATE TABLE, matching what
 * an upgrade produces.
 */
#include "schematables_p.h"

namespace quorvel::schemaparts {

using namespace col;
using namespace Qt::StringLiterals;

QList<TableDef> configurationAndCadreTables()
{
    QList<TableDef> tables;

    // Several writers may leave two rows for one setting; readers take the first, so no key.
    tables << TableDef{
        u"tb_conf"_s, longTexts({u"GID", u"ItemID", u"ItemV"}), {{u"IX_tb_conf_GID"_s, {u"GID"_s, u"ItemID"_s}}}};

    // No SysR column: when it exists, login asks for a value that accounts saved here never get.
    tables << TableDef{u"tb_manager"_s,
                       {autoKey(u"id"_s), longText(u"userName"_s), text(u"pw"_s, 32), text(u"righ_"_s, 6),
                        longText(u"ks"_s), boolean(u"clew"_s)},
                       {{u"IX_tb_manager_userName"_s, {u"userName"_s}}}};
    tables << TableDef{u"tb_group"_s, {autoKey(u"id"_s), longText(u"groupName"_s)}, {}};

    tables << TableDef{
        u"tb_department"_s,
        {autoKey(u"ID"_s), longText(u"name"_s), integer(u"parentID"_s), integer(u"dwOrder"_s), integer(u"dwlevel"_s),
         longText(u"dwIndex"_s), longText(u"py1"_s), boolean(u"isDep"_s), integer(u"status"_s)},
        {{u"IX_tb_department_dwIndex"_s, {u"dwIndex"_s}}, {u"IX_tb_department_parentID"_s, {u"parentID"_s}}}};

    // The classid index reaches py, which is appended only further down. Every index column has to
    // stay among the columns appended below.
    TableDef cadre{u"tb_cadre"_s,
                   {autoKey(u"CadreID"_s), integer(u"classid"_s), longText(u"xm"_s), longText(u"xb"_s), date(u"csny"_s),
                    longText(u"csnyStr"_s)},
                   // Persons are looked up by name (imports, name lists) and listed by state in
                   // quick-search order.
                   {{u"IX_tb_cadre_xm"_s, {u"xm"_s}}, {u"IX_tb_cadre_classid"_s, {u"classid"_s, u"py"_s}}}};
    // Appended in a fixed order that new and upgraded databases share; a new column belongs at the
    // end of the table, not between these.
    cadre.columns << longTexts({u"mz", u"jgsheng", u"cssheng", u"zzmm"});
    cadre.columns << date(u"rdsj"_s) << longText(u"rdsjStr"_s) << date(u"gzsj"_s) << longText(u"gzsjStr"_s);
    cadre.columns << longTexts({u"jkzk", u"zytc", u"zwjb"});
    cadre.columns << date(u"zwjbTime"_s) << longText(u"zwjbTimeStr"_s) << date(u"zwjbTime2"_s)
                  << longText(u"zwjbTimeStr2"_s);
    cadre.columns << longTexts(
        {u"xrz", u"qrzxl", u"qrzxw", u"qrzxxzy", u"zzxl", u"zzxw", u"zzxxzy", u"gxl", u"gxlxx", u"zyjszw"});
    cadre.columns << date(u"zyzcTime"_s) << longText(u"zydj"_s) << longText(u"py"_s) << binary(u"photo"_s)
                  << integer(u"ctype"_s) << boolean(u"checked"_s) << integer(u"A3827"_s);
    // The remaining long-text columns, given as one list; their order here is their order in the
    // table.
    cadre.columns << longTexts({u"other",  u"allZwList", u"allRzsjList", u"gzjl", u"nrz",  u"nmz",  u"jcNote",
                                u"khNote", u"rmNote",    u"res5",        u"res6", u"res7", u"res8", u"address",
                                u"tel",    u"tel2",      u"zjType",      u"zjh",  u"rybz", u"fggz"});
    tables << cadre;

    // Rows pairing a person with a department, indexed on both dwID and ZwCadreID so that either
    // side can list its rows without a scan.
    tables << TableDef{
        u"tb_cadre_node"_s,
        {autoKey(u"CnID"_s), integer(u"ZwCadreID"_s), integer(u"dwID"_s), integer(u"zwOrder"_s), boolean(u"bind"_s),
         longText(u"zwList"_s), longText(u"rzsjList"_s), date(u"jrsj"_s), longText(u"jrsjStr"_s)},
        {{u"IX_tb_cadre_node_dwID"_s, {u"dwID"_s}}, {u"IX_tb_cadre_node_ZwCadreID"_s, {u"ZwCadreID"_s}}}};

    // Always empty: it only lends its columns to the person picker's final list.
    tables << TableDef{u"tb_querytemp"_s,
                       {notNull(integer(u"CadreID"_s)), boolean(u"checked"_s), text(u"xm"_s, 50), text(u"xb"_s, 16),
                        text(u"zwjb"_s, 50), text(u"res1"_s, 255), text(u"res2"_s, 255), text(u"res3"_s, 255),
                        text(u"resText"_s, 1024), text(u"xrz"_s, 255)},
                       {}};

    // Carries the same person, department, order and date columns as tb_cadre_node, without bind
    // and the position lists, and with no index.
    tables << TableDef{u"tb_dep_xz"_s,
                       {autoKey(u"id"_s), integer(u"dwID"_s), integer(u"ZwCadreID"_s), integer(u"zwOrder"_s),
                        date(u"jrsj"_s), longText(u"jrsjStr"_s)},
                       {}};
    // Indexed on zwmc as well as ZwCadreID, so rows can also be found by position name without a
    // scan.
    tables << TableDef{
        u"tb_cadre_zw"_s,
        {autoKey(u"id"_s), integer(u"ZwCadreID"_s), longText(u"zwmc"_s), integer(u"status"_s), longText(u"zt"_s)},
        {{u"IX_tb_cadre_zw_ZwCadreID"_s, {u"ZwCadreID"_s}}, {u"IX_tb_cadre_zw_zwmc"_s, {u"zwmc"_s}}}};
    tables << TableDef{u"tb_zj"_s, {autoKey(u"id"_s), longText(u"zjmc"_s), integer(u"level1"_s)}, {}};
    tables << TableDef{u"tb_xl"_s, {autoKey(u"id"_s), longText(u"xl"_s), integer(u"v"_s)}, {}};

    // Target of fillShippedCodeLists. DMJMC holds the list name from the codelist constants, and
    // DM and IDM hold the code. PDM holds the parent's DM or an empty string, and DMLevel is 0 or
    // 1. The 50-character widths bound the list names and codes, and maxLengthOf reports these
    // widths to the edits that fill them.
    tables << TableDef{u"tb_DMJ"_s,
                       {autoKey(u"id"_s), text(u"DMJMC"_s, 50), integer(u"DMLevel"_s), text(u"IDM"_s, 50),
                        text(u"PDM"_s, 50), text(u"DM"_s, 50), text(u"DMShow"_s, 255), boolean(u"checked"_s)},
                       {{u"IX_tb_DMJ"_s, {u"DMJMC"_s}}}};
    return tables;
}

} // namespace quorvel::schemaparts
