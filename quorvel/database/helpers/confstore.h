#pragma once

#include <QString>
#include <QVariantList>

namespace quorvel {

class Database;

/// Settings rows of tb_conf, addressed by group (GID) and item (ItemID). Writers keep one row
/// per pair; readers take the first row.

/// ItemV of the first row of (group, item); empty text when there is none.
QString ConfGet(const Database &db, const QString &group, const QString &item);
/// Updates the pair's row when there is one, inserts it otherwise.
void ConfSet(const Database &db, const QString &group, const QString &item, const QString &value);
/// The same effect as ConfSet, writing only when the value changes.
void ConfSetByRecord(const Database &db, const QString &group, const QString &item, const QString &value);
/// Text of `field` in the first row of any statement; empty text when there is no row.
QString ConfSelectText(const Database &db, const QString &sql, const QString &field, const QVariantList &params = {});

} // namespace quorvel
