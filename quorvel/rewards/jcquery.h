#pragma once

#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>

namespace quorvel {

class Database;

/// A selection of the register: a condition over tb_jc with its bound values ("" for all).
struct JcCondition
{
    QString where;
    QVariantList params;
};

/// The year entry of records without a usable date (none, or 1900 and earlier).
QString unknownYearLabel();

/// Every record.
JcCondition allJcRecords();
/// The records of a kind ("奖类"/"惩类").
JcCondition jcRecordsOfKind(const QString &kind);
/// The records of a kind approved in a year; unknownYearLabel() gives those without a usable
/// date.
JcCondition jcRecordsOfKindAndYear(const QString &kind, const QString &yearLabel);

/// The fields of the search panel; empty fields do not limit the search.
struct JcSearch
{
    QString kind;      // "奖类" / "惩类"
    QString category;  // jclb
    int dxType = -1;   // 1 "集体", 0 "个人", -1 either
    QString dxName;    // contained in the recipient's name
    QString jcmc;      // contained in the name
    QDate from, to;    // approval dates, inclusive
    QString jcjg;      // contained in the approving authority
    QString levelCode; // A14Z207
};
JcCondition jcSearchCondition(const JcSearch &search);

/// The records of a condition, newest approval first (undated ones last).
QList<QSqlRecord> readJcRecords(const Database &db, const JcCondition &condition);

/// The entries of the year tree: the years under "奖" and under "惩" in ascending order, then
/// unknownYearLabel() where records of the kind have no usable date.
struct JcYears
{
    QStringList rewards;
    QStringList punishments;
};
JcYears readJcYears(const Database &db);

} // namespace quorvel
