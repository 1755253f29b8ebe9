#pragma once

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

namespace quorvel {

class Database;

/// The person lists of the pickers and the cadre window. Every text the user typed or pasted
/// reaches the statements as a bound parameter.
class PersonSearch
{
public:
    /// True for a non-empty text of ASCII letters only: it is searched as pinyin initials.
    static bool isPinyinText(const QString &text);
    /// The name pattern of a search text: a text of exactly four GBK bytes (two Chinese
    /// characters) becomes its first two bytes + "%" + its last two, so two characters also find
    /// three-character names; any other text stays as it is.
    static QString namePattern(const QString &text);

    /// "全显" of the picker: with a unit path, the persons placed in that unit and every unit
    /// whose path begins with it (unit and placement order); without, the persons of the state
    /// by pinyin.
    static QList<QSqlRecord> showAll(const Database &source, int state, const QString &unitPath);
    /// Name search of the picker (the unit scope is ignored); empty text gives no rows.
    static QList<QSqlRecord> byName(const Database &source, int state, const QString &text);

    /// "格式整理": one name on each line; "，", "、" and "," separate names too, blank lines go.
    static QString normalizeNameList(const QString &text);
    struct NameListResult
    {
        QList<QSqlRecord> rows; // in the pasted order; `A3827` holds each name's line index
        int lineCount = 0;
        int duplicates = 0;
        QString summary() const;
    };
    /// "按名单筛选": the persons whose name is one of the pasted names.
    static NameListResult byNameList(const Database &source, const QString &pastedText);

    /// The single picker's list: filter text (contains, pinyin or name) and an optional person
    /// scope of CadreIDs.
    static QList<QSqlRecord> selectOne(const Database &source, const QString &filterText, const QList<int> &scope);

    /// The cadre window's list: state filter index (0 在职, 1 离退, 2 调出) and search text
    /// (contains, pinyin or name), by CadreID.
    static QList<QSqlRecord> cadreWindowList(const Database &source, int stateIndex, const QString &text);
};

} // namespace quorvel
