#pragma once

#include "database/helpers/rowcopy.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>

namespace quorvel {

class Database;

/// Old key (as text) → new key (as text) of the rows one table received. An empty new key
/// stands for "no such row here": the reference is cleared.
using KeyRewrite = QHash<QString, QString>;

/// Copies rows between two databases giving each row a new key and rewriting the references
/// that other copies registered: a reference column takes the new key of the old key it held,
/// once, by the map of the table it refers to; a value the map does not hold stays as it is.
/// Where `column` (compared without case) is among a row's columns; -1 when it is not.
qsizetype columnIndex(const RowValues &row, const QString &column);

/// Whether the receiving database holds the cadre `cadreId` under `name`: a copied reference to
/// a cadre is kept only then, as it would otherwise name another person or nobody.
bool cadreHeldUnderName(const Database &target, qint64 cadreId, const QString &name);

class KeyedCopy
{
public:
    KeyedCopy(const Database &source, Database &target);

    /// From now on, `column` of `table` (names compared without case) is rewritten by `map`,
    /// which must outlive the copies.
    void rewrite(const QString &table, const QString &column, const KeyRewrite *map);

    /// Copies the rows of `sourceSql` into `table`, leaving out `keyField` so that the target
    /// assigns new keys; returns the key map. `adjust` may change a row's values before it is
    /// stored. A table missing from the source copies nothing.
    KeyRewrite copy(const QString &sourceSql, const QVariantList &params, const QString &table, const QString &keyField,
                    const std::function<void(RowValues &)> &adjust = {});

    bool sourceHas(const QString &table) const;

private:
    const Database &m_source;
    Database &m_target;
    QHash<QString, QList<QPair<QString, const KeyRewrite *>>> m_rewrites;
};

} // namespace quorvel
