/*
 * Builds, once per process, the rows of the code lists the program ships, and inserts into tb_DMJ
 * the ones a database lacks. buildCodes fills one list in a fixed order. It uses addFlat for top
 * codes, addChildren for codes under a parent, and addGroups, which puts each parent just before
 * its children. shippedCodes keeps that list in a function-local static. fillShippedCodeLists
 * compares the stored code-list revision with kCodeListRevision and collects the list and code
 * pairs already present. It inserts only shipped rows that are newer than the stored revision and
 * absent, then records the new revision.
 */
#include "codelistdata.h"

#include "database/database.h"
#include "schemaversion.h"

#include <QSet>
#include <QSqlQuery>

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

// Appends top codes at level 0 with a null parent and ShippedCode's default revision, so each row
// counts as brought by revision 1.
void addFlat(QList<ShippedCode> &codes, const QString &list,
             std::initializer_list<std::pair<const char16_t *, const char16_t *>> rows)
{
    for (const auto &[code, shown] : rows)
        codes << ShippedCode{list, 0, QString(), QString::fromUtf16(code), QString::fromUtf16(shown)};
}

// Appends level-1 codes; parent becomes each child's PDM and names the parent row by its DM in the
// same list.
void addChildren(QList<ShippedCode> &codes, const QString &list, const QString &parent,
                 std::initializer_list<std::pair<const char16_t *, const char16_t *>> rows)
{
    for (const auto &[code, shown] : rows)
        codes << ShippedCode{list, 1, parent, QString::fromUtf16(code), QString::fromUtf16(shown)};
}

void addNations(QList<ShippedCode> &codes)
{
    // The 56 ethnic groups in the order and with the two-digit codes of the standard.
    const QString names = u"汉族 蒙古族 回族 藏族 维吾尔族 苗族 彝族 壮族 布依族 朝鲜族 满族 侗族 瑶族 白族 "
                          u"土家族 哈尼族 哈萨克族 傣族 黎族 傈僳族 佤族 畲族 高山族 拉祜族 水族 东乡族 纳西族 "
                          u"景颇族 柯尔克孜族 土族 达斡尔族 仫佬族 羌族 布朗族 撒拉族 毛南族 仡佬族 锡伯族 阿昌族 "
                          u"普米族 塔吉克族 怒族 乌孜别克族 俄罗斯族 鄂温克族 德昂族 保安族 裕固族 京族 塔塔尔族 "
                          u"独龙族 鄂伦春族 赫哲族 门巴族 珞巴族 基诺族"_s;
    const QString list = QString::fromUtf16(codelist::kNation);
    int number = 0;
    // A code comes from the name's position in the text, zero-padded to two digits: the first name
    // gets "01", the tenth "10". SkipEmptyParts keeps a doubled space from using up a number.
    // Inserting or removing a name renumbers every name after it.
    for (const QString &name : names.split(u' ', Qt::SkipEmptyParts))
        codes << ShippedCode{list, 0, QString(), u"%1"_s.arg(++number, 2, 10, QLatin1Char('0')), name};
    // Appended after the numbered names, so codes 57 to 96 stay unused.
    addFlat(codes, list, {{u"97", u"其他"}, {u"98", u"外国血统中国籍人士"}});
}

// A code with the codes under it, such as an education level and its outcomes.
struct CodeGroup
{
    const char16_t *code;
    const char16_t *shown;
    std::initializer_list<std::pair<const char16_t *, const char16_t *>> children;
};

// Each group is written as its own top row first, then its children with the group's code as
// parent. For example, "70" comes first, then "71" and "73" under "70". A group with no children,
// like "90", adds only its top row.
void addGroups(QList<ShippedCode> &codes, const QString &list, std::initializer_list<CodeGroup> groups)
{
    for (const CodeGroup &group : groups) {
        addFlat(codes, list, {{group.code, group.shown}});
        addChildren(codes, list, QString::fromUtf16(group.code), group.children);
    }
}

void addEducation(QList<ShippedCode> &codes)
{
    addGroups(codes, QString::fromUtf16(codelist::kEducation),
              {{u"10",
                u"研究生教育",
                {{u"11", u"博士研究生毕业"},
                 {u"12", u"博士研究生结业"},
                 {u"13", u"博士研究生肄业"},
                 {u"14", u"硕士研究生毕业"},
                 {u"15", u"硕士研究生结业"},
                 {u"16", u"硕士研究生肄业"},
                 {u"17", u"研究生班毕业"},
                 {u"18", u"研究生班结业"},
                 {u"19", u"研究生班肄业"}}},
               {u"20",
                u"大学本科教育",
                {{u"21", u"大学本科毕业"}, {u"22", u"大学本科结业"}, {u"23", u"大学本科肄业"}, {u"28", u"大学普通班毕业"}}},
               {u"30", u"大学专科教育", {{u"31", u"大学专科毕业"}, {u"32", u"大学专科结业"}, {u"33", u"大学专科肄业"}}},
               {u"40",
                u"中等职业教育",
                {{u"41", u"中等专科毕业"},
                 {u"42", u"中等专科结业"},
                 {u"43", u"中等专科肄业"},
                 {u"44", u"职业高中毕业"},
                 {u"45", u"职业高中结业"},
                 {u"46", u"职业高中肄业"},
                 {u"47", u"技工学校毕业"},
                 {u"48", u"技工学校结业"},
                 {u"49", u"技工学校肄业"}}},
               {u"60", u"普通高级中学教育", {{u"61", u"普通高中毕业"}, {u"62", u"普通高中结业"}, {u"63", u"普通高中肄业"}}},
               {u"70", u"初级中学教育", {{u"71", u"初中毕业"}, {u"73", u"初中肄业"}}},
               {u"80", u"小学教育", {{u"81", u"小学毕业"}, {u"83", u"小学肄业"}}},
               {u"90", u"其他", {}}});
}

void addDegrees(QList<ShippedCode> &codes)
{
    const QString list = QString::fromUtf16(codelist::kDegree);
    const QStringList disciplines{u"哲学"_s, u"经济学"_s, u"法学"_s, u"教育学"_s, u"文学"_s,   u"历史学"_s,
                                  u"理学"_s, u"工学"_s,   u"农学"_s, u"医学"_s,   u"军事学"_s, u"管理学"_s};
    addFlat(codes, list, {{u"100", u"名誉博士"}});
    // For each level the parent code is level * 100, and its children run from level * 100 + 1 to
    // + 12, one per discipline in list order. Level 3 gives parent "300" and children "301" …
    // "312". Each child is shown as its discipline, the level name and the suffix appended after
    // them. The childless "100" stands ahead of all of them.
    const std::pair<int, QString> levels[] = {{2, u"博士"_s}, {3, u"硕士"_s}, {4, u"学士"_s}};
    for (const auto &[level, name] : levels) {
        const QString parent = QString::number(level * 100);
        codes << ShippedCode{list, 0, QString(), parent, name};
        for (int i = 0; i < disciplines.size(); ++i) {
            codes << ShippedCode{list, 1, parent, QString::number(level * 100 + i + 1),
                                 disciplines.at(i) + name + u"学位"_s};
        }
    }
}

QList<ShippedCode> buildCodes()
{
    QList<ShippedCode> codes;
    addFlat(codes, QString::fromUtf16(codelist::kSex),
            {{u"0", u"未知的性别"}, {u"1", u"男"}, {u"2", u"女"}, {u"9", u"未说明的性别"}});
    addNations(codes);
    // Shown as the cadre window's list shows them; the codes are the standard's.
    addFlat(codes, QString::fromUtf16(codelist::kPolitical),
            {{u"01", u"中共党员"},
             {u"02", u"中共预备党员"},
             {u"03", u"共青团员"},
             {u"04", u"民革党员"},
             {u"05", u"民盟盟员"},
             {u"06", u"民建会员"},
             {u"07", u"民进会员"},
             {u"08", u"农工党党员"},
             {u"09", u"致公党党员"},
             {u"10", u"九三学社社员"},
             {u"11", u"台盟盟员"},
             {u"12", u"无党派民主人士"},
             {u"13", u"群众"}});
    addEducation(codes);
    addDegrees(codes);
    return codes;
}

} // namespace

const QList<ShippedCode> &shippedCodes()
{
    // Built on the first call and kept for the life of the process, so the returned reference
    // stays valid for every caller.
    static const QList<ShippedCode> codes = buildCodes();
    return codes;
}

int fillShippedCodeLists(Database &db)
{
    const QString item = schemaversion::codeListRevisionItem();
    const int stored = readSchemaRevision(db, item);
    // Returns before opening a transaction when the database already holds this revision or a
    // later one, so a newer database's lists are left untouched.
    if (stored >= kCodeListRevision)
        return 0;
    Transaction tx(db);
    // Read once, before any insert. The newline joins list and code so that one list's name and
    // code cannot run together into another pair's key.
    QSet<QString> present; // list + '\n' + code
    QSqlQuery q = db.query(u"select DMJMC, DM from tb_DMJ"_s);
    while (q.next())
        present.insert(q.value(0).toString() + u'\n' + q.value(1).toString());
    int added = 0;
    for (const ShippedCode &code : shippedCodes()) {
        // Skips rows already brought by a stored revision, and rows whose list already has that DM
        // whatever their text, so rows entered by hand are kept. With a stored revision of 0,
        // every revision-1 code is a candidate.
        if (code.revision <= stored || present.contains(code.list + u'\n' + code.code))
            continue;
        // IDM and DM both take the code. A null parent is written as an empty string, not NULL,
        // and new rows start unchecked.
        db.execute(u"insert into tb_DMJ (DMJMC, DMLevel, IDM, PDM, DM, DMShow, checked) values (?,?,?,?,?,?,?)"_s,
                   {code.list, code.level, code.code, code.parent.isNull() ? u""_s : code.parent, code.code, code.shown,
                    false});
        ++added;
    }
    // Raised even when nothing was added, and inside the same transaction, so the revision row and
    // the inserts are committed together.
    writeSchemaRevision(db, item, kCodeListRevision);
    tx.commit();
    return added;
}

} // namespace quorvel
