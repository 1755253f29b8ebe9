#include "spreadsheetreader.h"

#include "xlssheetreader.h"
#include "xlsxsheetreader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QByteArray compoundFileMagic("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
const QByteArray zipMagic("PK\x03\x04", 4);

// A password-protected .xlsx is a compound file holding an "EncryptedPackage"
// stream; its directory entry carries the name in UTF-16.
bool holdsEncryptedPackage(QFile &file)
{
    static const QByteArray name = [] {
        QByteArray utf16;
        for (char c : QByteArrayView("EncryptedPackage")) {
            utf16 += c;
            utf16 += '\0';
        }
        return utf16;
    }();
    file.seek(0);
    QByteArray tail;
    while (!file.atEnd()) {
        const QByteArray chunk = tail + file.read(1024 * 1024);
        if (chunk.contains(name))
            return true;
        tail = chunk.right(name.size());
    }
    return false;
}

} // namespace

bool SpreadsheetReader::fail(Error error, const QString &message)
{
    m_cells.clear();
    m_open = false;
    m_error = error;
    m_errorString = message;
    return false;
}

void SpreadsheetReader::close()
{
    m_cells.clear();
    m_open = false;
}

bool SpreadsheetReader::open(const QString &path, Limits limits)
{
    close();
    m_error = Error::None;
    m_errorString.clear();
    const QString shown = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return fail(Error::FileNotFound, QStringLiteral("文件不存在：%1").arg(shown));
    QFile file(path);
    if (info.isDir() || !file.open(QIODevice::ReadOnly))
        return fail(Error::CannotOpen, QStringLiteral("文件无法打开：%1").arg(shown));
    const QByteArray head = file.read(8);

    const QString notSpreadsheet = QStringLiteral("文件不是Excel电子表格：%1").arg(shown);
    const QString corrupt = QStringLiteral("文件已损坏或不完整，无法读取：%1").arg(shown);
    const QString encrypted = QStringLiteral("文件设有密码，请先在电子表格软件中取消密码后再导入：%1").arg(shown);

    m_cells.setLimits(limits.maxRows, limits.maxColumns);
    if (head.startsWith(zipMagic)) {
        file.close();
        XlsxSheetReader reader;
        if (!reader.read(path, &m_cells)) {
            if (reader.failure() == XlsxSheetReader::Failure::NotSpreadsheet)
                return fail(Error::NotSpreadsheet, notSpreadsheet);
            return fail(Error::Corrupt, corrupt + QStringLiteral("（%1）").arg(reader.errorString()));
        }
    } else if (head == compoundFileMagic) {
        const bool encryptedPackage = holdsEncryptedPackage(file);
        file.close();
        if (encryptedPackage)
            return fail(Error::Encrypted, encrypted);
        XlsSheetReader reader;
        if (!reader.read(path, &m_cells)) {
            switch (reader.failure()) {
            case XlsSheetReader::Failure::Encrypted:
                return fail(Error::Encrypted, encrypted);
            case XlsSheetReader::Failure::NotSpreadsheet:
                return fail(Error::NotSpreadsheet, notSpreadsheet);
            default:
                return fail(Error::Corrupt, corrupt + QStringLiteral("（%1）").arg(reader.errorString()));
            }
        }
    } else {
        file.close();
        return fail(Error::NotSpreadsheet, notSpreadsheet);
    }
    m_open = true;
    return true;
}
