#pragma once

#include "core/outcome.h"

#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace quorvel {

class Database;

/// A piece of a WHERE clause with its bound values, in placeholder order.
struct SqlFilter
{
    QString sql;
    QVariantList params;
};

/// A field the custom conditions may test. Only these columns ever reach the SQL text.
struct CustomField
{
    enum class Kind { Text, List, Month, Education, Grade };
    const char16_t *caption;
    const char16_t *column;
    Kind kind;
};

/// One user-defined condition: a field and an operator chosen from fixed lists, and a value that
/// is always bound.
struct CustomCondition
{
    int field = -1; // index into customFields()
    int op = 0;     // index into operatorsFor(kind)
    QString value;

    /// The fields in the order of the field box.
    static const QList<CustomField> &customFields();
    /// The operator texts of a kind, in the order of the operator box.
    static QStringList operatorsFor(CustomField::Kind kind);
    /// The index of "等于", the operator every box starts with.
    static int defaultOperator(CustomField::Kind kind);
    /// The entries of the list kind (民族 and 政治面貌 as the cadre window offers them).
    static QStringList listValues(int field);
    /// The entries of the education kind: the education names of `tb_xl` in level order.
    static QStringList educationValues(const Database &db);

    bool isComplete() const;
    /// Field name, operator and value separated by blanks.
    QString description() const;
    /// The statement fragment; the education kind looks its level up in `tb_xl`.
    SqlFilter fragment(const Database &db) const;
};

/// The post levels of `tb_zj` in level order: the entries of the search window's level box.
QStringList postLevelNames(const Database &db);

/// The inputs of the condition search window.
struct ConditionSearch
{
    enum class AgeOperator { AtLeast, Equal, AtMost, Between }; // 大于等于, 等于, 小于等于, 介于
    enum class LevelOperator { None, AtLeast, EqualWithPeers, AtMost, EqualExact };

    int state = 0;      // 0 在职, 1 离退, 2 调出
    int categories = 0; // bits 1 领导干部, 2 非领导干部, 4 后备干部, 8 其他
    QList<int> unitIds; // checked units, in tree order
    QString name;
    QString sex; // empty, "男" or "女"
    AgeOperator ageOperator = AgeOperator::Equal;
    QString ageFrom;
    QString ageTo;
    bool referenceNow = true;
    QString referenceMonth; // "yyyy-m" or "yy-m" when not now
    LevelOperator levelOperator = LevelOperator::None;
    QString level;
    QString postName;
    QList<CustomCondition> custom;

    enum class Focus { None, AgeFrom, AgeTo, ReferenceMonth };
    struct Built
    {
        Outcome outcome;
        Focus focus = Focus::None;
        SqlFilter where; // empty sql: no condition
    };
    /// Checks the inputs and builds the condition; `today` is the reference date for "现在".
    Built build(const Database &db, QDate today) const;

    /// "查 找": the persons of the condition with the person columns and the age.
    static QList<QSqlRecord> run(const Database &source, const SqlFilter &where);
    /// "共找到n位干部。"
    static QString summary(int count);
};

} // namespace quorvel
