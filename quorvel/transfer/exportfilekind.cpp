#include "exportfilekind.h"

#include <QFile>

namespace quorvel {

ExportFileKind exportFileKind(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ExportFileKind::Unknown;
    const QByteArray head = file.read(32);
    if (head.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return ExportFileKind::Sqlite;
    // A Jet file names its engine in the first page, after a four-byte page header.
    if (head.mid(4, 15) == QByteArrayLiteral("Standard Jet DB")
        || head.mid(4, 15) == QByteArrayLiteral("Standard ACE DB"))
        return ExportFileKind::Jet;
    return ExportFileKind::Unknown;
}

} // namespace quorvel
