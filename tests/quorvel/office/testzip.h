#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// Zip packages for the tests, built in memory (entries in the given order).
using ZipEntries = QList<QPair<QString, QByteArray>>;
QByteArray makeZip(const ZipEntries &entries);
// The bytes of one entry of a zip package, empty when missing.
QByteArray zipEntry(const QByteArray &zip, const QString &name);
bool writeFile(const QString &path, const QByteArray &data);
QByteArray readFile(const QString &path);
