/*
 * Declares the remaining groups of tables, most of them tied to a parent row by an integer column.
 * The tj tables link through cpid, the wjdc item and option tables through wjid, tb_khDetail and
 * tb_kc through khID or khid, and tb_jc through cid. Most such link columns carry a single-column
 * index, so one parent's rows are found without a scan. tb_kc and tb_jc are built in steps, with
 * columns appended in table order.
 */
#include "schematables_p.h"

namespace quorvel::schemaparts {

using namespace col;
using namespace Qt::StringLiterals;

QList<TableDef> recommendationQuestionnaireAndInspectionTables()
{
    QList<TableDef> tables;

    // Short names are fixed-width text of 50 or 255 characters, so maxLengthOf limits the edits
    // that fill them; long text would report no limit.
    tables << TableDef{u"tb_tjDx"_s,
                       {autoKey(u"id"_s), text(u"dxName"_s, 50), integer(u"dxId"_s), text(u"dxXrz"_s, 255),
                        integer(u"Ord"_s), integer(u"cpid"_s)},
                       {{u"IX_tb_tjDx_cpid"_s, {u"cpid"_s}}}};
    tables << TableDef{u"tb_tjInput"_s,
                       {autoKey(u"id"_s), integer(u"cpid"_s), text(u"gbName"_s, 50), integer(u"gbId"_s),
                        text(u"zwmc"_s, 50), integer(u"zwid"_s), integer(u"LineOrd"_s), integer(u"pageOrd"_s)},
                       {{u"IX_tb_tjInput_cpid"_s, {u"cpid"_s}}}};
    tables << TableDef{u"tb_tjPage"_s,
                       {autoKey(u"id"_s), integer(u"cpid"_s), integer(u"pageTbr"_s), integer(u"PageOrd"_s)},
                       {{u"IX_tb_tjPage_cpid"_s, {u"cpid"_s}}}};
    tables << TableDef{
        u"tb_tjzw"_s,
        {autoKey(u"id"_s), text(u"zwmc"_s, 50), integer(u"zwCount"_s), integer(u"ord"_s), integer(u"cpid"_s)},
        {{u"IX_tb_tjzw_cpid"_s, {u"cpid"_s}}}};
    tables << TableDef{u"tb_tjdptj"_s,
                       {autoKey(u"id"_s), text(u"gbName"_s, 50), integer(u"cpid"_s), integer(u"zwid"_s),
                        integer(u"tbrlb"_s), integer(u"dps"_s)},
                       {{u"IX_tb_tjdptj"_s, {u"cpid"_s}}}};
    // Only a key and sjid, with no index.
    tables << TableDef{u"tb_sjfg"_s, {autoKey(u"id"_s), integer(u"sjid"_s)}, {}};

    // The row that tb_wjdcItem and tb_wjdcP point at through wjid; it carries no index of its own.
    tables << TableDef{u"tb_wjdc"_s,
                       {autoKey(u"id"_s), text(u"title"_s, 255), integer(u"tms"_s), integer(u"defxxs"_s), date(u"dt"_s),
                        integer(u"OutPage"_s), integer(u"BakPage"_s)},
                       {}};
    tables << TableDef{u"tb_wjdcItem"_s,
                       {autoKey(u"id"_s), integer(u"wjid"_s), text(u"tm"_s, 50), integer(u"xx"_s), integer(u"cansel"_s),
                        text(u"tmdesc"_s, 255)},
                       {{u"IX_tb_wjdcItem_wjid"_s, {u"wjid"_s}}}};
    tables << TableDef{u"tb_wjdcP"_s,
                       {autoKey(u"id"_s), integer(u"wjid"_s), integer(u"itemId"_s), text(u"tts"_s, 50),
                        text(u"note"_s, 255), integer(u"ord"_s), integer(u"tag"_s), text(u"dw"_s, 50)},
                       {{u"IX_tb_wjdcP_wjid"_s, {u"wjid"_s}}}};

    // No link column here; tb_khDetail and tb_kc point at these rows, one spelling its column khID
    // and the other khid.
    tables << TableDef{u"tb_khManage"_s,
                       {autoKey(u"id"_s), longText(u"khName"_s), date(u"khsjB"_s), longText(u"khbz"_s),
                        longText(u"note"_s), boolean(u"endTag"_s)},
                       {}};
    tables << TableDef{u"tb_khDetail"_s,
                       {autoKey(u"id"_s), integer(u"khID"_s), integer(u"dxId"_s), integer(u"dxType"_s),
                        integer(u"ord"_s), longText(u"dxName"_s), longText(u"dxDesc"_s)},
                       {{u"IX_tb_khDetail_khID"_s, {u"khID"_s}}}};
    TableDef kc{u"tb_kc"_s, {autoKey(u"id"_s), integer(u"khid"_s)}, {{u"IX_tb_kc_khid"_s, {u"khid"_s}}}};
    kc.columns << longTexts({u"kcdxName", u"kclb", u"kczzmc", u"kcr", u"kcjl", u"kcyj", u"kcyj2", u"kcsj", u"kcff",
                             u"kcbz", u"cpyj", u"xrz"});
    tables << kc;
    tables << TableDef{
        u"tb_pyj"_s, {autoKey(u"id"_s), integer(u"pid"_s), longText(u"_desc"_s), longText(u"content"_s)}, {}};
    // Holds the bytes once; tb_fileLink refers to them only by fileID, so one stored file can be
    // linked to several groups.
    tables << TableDef{u"tb_file"_s, {autoKey(u"id"_s), longText(u"fileName"_s), binary(u"Binfile"_s)}, {}};
    // The index leads with groupid, so it also serves lookups by groupid alone.
    tables << TableDef{u"tb_fileLink"_s,
                       {autoKey(u"id"_s), integer(u"fileID"_s), integer(u"groupid"_s), integer(u"groupType"_s)},
                       {{u"IX_tb_fileLink_groupid"_s, {u"groupid"_s, u"groupType"_s}}}};

    TableDef jc{
        u"tb_jc"_s, {autoKey(u"id"_s), integer(u"cid"_s), integer(u"dxType"_s)}, {{u"IX_tb_jc_cid"_s, {u"cid"_s}}}};
    jc.columns << longTexts({u"dxName", u"jclb", u"jclbx", u"jcmc", u"jcjg"});
    // A14Z207 is the one fixed-width text column here, at 10 characters, so maxLengthOf returns 10
    // for it and 0 for the long-text columns around it.
    jc.columns << text(u"A14Z207"_s, 10) << longText(u"jcsm"_s) << longText(u"jcyy"_s) << date(u"jcsj"_s);
    tables << jc;
    return tables;
}

} // namespace quorvel::schemaparts
