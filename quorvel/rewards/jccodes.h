#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace quorvel {

/// The fixed lists of the register: kinds, categories and the levels of approving authorities.
namespace jccodes {

inline constexpr char16_t kReward[] = u"奖类";
inline constexpr char16_t kPunishment[] = u"惩类";

/// The six reward categories, then the two punishment categories, as the lists offer them.
QStringList rewardCategories();
QStringList punishmentCategories();
/// All eight, rewards first (the search panel's "详细类别：").
QStringList allCategories();

struct Level
{
    QString code;
    QString text;
};
/// The levels of approving authorities in code order (there is no code 8; "其他" is 9).
const QList<Level> &levels();
/// The text of a level code; the code itself when it is not one of the list.
QString levelText(const QString &code);

/// Where the "惩处名称" list of a punishment category comes from: a code list and the parent
/// code of its entries (empty for all). An unknown category has no list.
struct NameSource
{
    QString list;
    QString parent;
    bool has() const { return !list.isEmpty(); }
};
NameSource punishmentNameSource(const QString &category);

/// The code list of common reasons, and the first digit of the reasons of a kind ("1" for
/// rewards, "2" for punishments).
QString reasonList();
QString reasonCodePrefix(const QString &kind);

} // namespace jccodes

} // namespace quorvel
