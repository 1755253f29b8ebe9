#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace quorvel {

class Database;

/// The `field` values of every row of a statement, in row order (for drop-down lists).
QStringList selectTexts(const Database &db, const QString &sql, const QString &field, const QVariantList &params = {});

/// The shown values (DMShow) of a named code list of tb_DMJ, limited to the children of
/// `parent` when it is not empty.
QStringList codeListTexts(const Database &db, const QString &kind, const QString &parent = QString());

} // namespace quorvel
