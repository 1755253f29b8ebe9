#pragma once

#include <QString>
#include <QVariantList>

class QComboBox;

namespace quorvel {

class Database;

/// Replaces the combo box's items by the `field` values of the statement's rows.
void FillComboFromSql(const Database &db, const QString &sql, const QString &field, QComboBox *combo,
                      const QVariantList &params = {});
/// Appends the shown values of a named code list (children of `parent` when it is not empty).
void FillComboFromCodes(const Database &db, const QString &kind, const QString &parent, QComboBox *combo);

} // namespace quorvel
