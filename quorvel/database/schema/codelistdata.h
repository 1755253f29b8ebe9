#pragma once

#include <QList>
#include <QString>

namespace quorvel {

class Database;

/// Names (tb_DMJ.DMJMC) of the code lists the program ships, after the national standards
/// whose codes they hold.
namespace codelist {
inline constexpr char16_t kSex[] = u"GB2261.1-2003/XB";     // 性别
inline constexpr char16_t kNation[] = u"GB3304-91/MZ";      // 民族
inline constexpr char16_t kPolitical[] = u"GB4762-84/ZZMM"; // 政治面貌
inline constexpr char16_t kEducation[] = u"GB4658-2006/XL"; // 学历
inline constexpr char16_t kDegree[] = u"GB6864-2003/XW";    // 学位
} // namespace codelist

/// One shipped code: `revision` is the release of the code lists that brought it, so that a
/// later release adds its new rows to databases filled by an earlier one.
struct ShippedCode
{
    QString list;
    int level = 0;  // DMLevel: 0 for a top code
    QString parent; // PDM: DM of the parent code, empty for a top code
    QString code;   // DM (and IDM)
    QString shown;  // DMShow
    int revision = 1;
};

/// The code lists' revision this program ships.
inline constexpr int kCodeListRevision = 1;

/// Every shipped code in list order.
const QList<ShippedCode> &shippedCodes();

/// Adds the shipped codes of revisions above the database's ("考核系统", "CodeListRevision")
/// and raises that row. A code whose list already holds its DM is left as it is (lists filled
/// by hand or by an older program keep their rows). Returns the number of rows added. Runs in
/// the caller's transaction, or in one of its own.
int fillShippedCodeLists(Database &db);

} // namespace quorvel
