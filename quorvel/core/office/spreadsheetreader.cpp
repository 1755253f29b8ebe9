/*
 * Opens a spreadsheet file and fills m_cells by choosing a reader from the file's first eight
 * bytes. If they match zipMagic, XlsxSheetReader reads the file. If they match compoundFileMagic
 * or XlsSheetReader accepts them as a bare stream, XlsSheetReader reads it. Anything else goes to
 * TextSheetReader as an HTML, XML or delimited text table. Every failure goes through fail(),
 * which drops the cells and records an Error and a user message naming the file. m_open becomes
 * true only after a reader has filled the cells.
 */
#include "spreadsheetreader.h"

#include "textsheetreader.h"
#include "xlssheetreader.h"
#include "xlsxsheetreader.h"
#include "xmlitemstream.h"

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
    // The name as stored in the directory entry: each ASCII letter followed by a zero byte, so
    // plain byte search finds it.
    static const QByteArray name = [] {
        QByteArray utf16;
        for (char c : QByteArrayView("EncryptedPackage")) {
            utf16 += c;
            utf16 += '\0';
        }
        return utf16;
    }();
    // open() has already read the eight header bytes, so the scan restarts from the beginning.
    file.seek(0);
    QByteArray tail;
    while (!file.atEnd()) {
        // The previous chunk's last name.size() bytes are put in front, so a name split across two
        // 1 MB reads is still found.
        const QByteArray chunk = tail + file.read(1024 * 1024);
        if (chunk.contains(name))
            return true;
        tail = chunk.right(name.size());
    }
    return false;
}

} // namespace

// Always returns false, so callers can write `return fail(...)`. Clearing the cells keeps a failed
// open from exposing a partly read sheet.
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
    // Dropping any earlier sheet and error first means a second open() never mixes old cells or
    // messages into the new result.
    close();
    m_error = Error::None;
    m_errorString.clear();
    const QString shown = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return fail(Error::FileNotFound, QStringLiteral("文件不存在：%1").arg(shown));
    QFile file(path);
    // A path that exists but is a directory reports CannotOpen rather than FileNotFound.
    if (info.isDir() || !file.open(QIODevice::ReadOnly))
        return fail(Error::CannotOpen, QStringLiteral("文件无法打开：%1").arg(shown));
    const QByteArray head = file.read(8);

    const QString notSpreadsheet = QStringLiteral("文件不是Excel电子表格：%1").arg(shown);
    const QString corrupt = QStringLiteral("文件已损坏或不完整，无法读取：%1").arg(shown);
    const QString encrypted = QStringLiteral("文件设有密码，请先在电子表格软件中取消密码后再导入：%1").arg(shown);

    const QString oldFormat =
        QStringLiteral("文件是早期版本（Excel 2.x–4.x）的工作簿，请先在电子表格软件中另存为新版本后再导入：%1")
            .arg(shown);
    const QString tooLarge = QStringLiteral("文件中有一行或一个字符串过大（超过%1 MB），无法读取：%2")
                                 .arg(XmlItemStream::maxItemBytes / (1024 * 1024))
                                 .arg(shown);

    // Limits must be in place before any reader adds cells, because SheetCells drops cells outside
    // them as they arrive.
    m_cells.setLimits(limits.maxRows, limits.maxColumns);
    if (head.startsWith(zipMagic)) {
        // The xlsx reader opens the file itself by path, so this handle is closed first.
        file.close();
        XlsxSheetReader reader;
        if (!reader.read(path, &m_cells)) {
            switch (reader.failure()) {
            case XlsxSheetReader::Failure::NotSpreadsheet:
                return fail(Error::NotSpreadsheet, notSpreadsheet);
            case XlsxSheetReader::Failure::TooLarge:
                // An oversized row or string is reported under Error::Corrupt, but with the size
                // message rather than the generic one.
                return fail(Error::Corrupt, tooLarge);
            default:
                return fail(Error::Corrupt, corrupt + QStringLiteral("（%1）").arg(reader.errorString()));
            }
        }
    } else if (head == compoundFileMagic || XlsSheetReader::looksLikeBareStream(head)) {
        // Only a compound file is searched for an encrypted package. A bare stream goes straight
        // to readStream from memory.
        const bool compound = head == compoundFileMagic;
        const bool encryptedPackage = compound && holdsEncryptedPackage(file);
        if (encryptedPackage)
            return fail(Error::Encrypted, encrypted);
        XlsSheetReader reader;
        bool read = false;
        if (compound) {
            file.close();
            read = reader.read(path, &m_cells);
        } else if (file.size() > XlsSheetReader::maxStreamBytes) {
            return fail(Error::Corrupt, corrupt);
        } else {
            file.seek(0);
            const QByteArray stream = file.readAll();
            file.close();
            read = reader.readStream(stream, &m_cells);
        }
        if (!read) {
            switch (reader.failure()) {
            case XlsSheetReader::Failure::Encrypted:
                return fail(Error::Encrypted, encrypted);
            case XlsSheetReader::Failure::NotSpreadsheet:
                return fail(Error::NotSpreadsheet, notSpreadsheet);
            case XlsSheetReader::Failure::OldFormat:
                return fail(Error::NotSpreadsheet, oldFormat);
            default:
                return fail(Error::Corrupt, corrupt + QStringLiteral("（%1）").arg(reader.errorString()));
            }
        }
    } else {
        // Many systems export an HTML table or delimited text under an .xls name.
        if (file.size() > TextSheetReader::maxBytes)
            return fail(Error::NotSpreadsheet, notSpreadsheet);
        file.seek(0);
        const QByteArray data = file.readAll();
        file.close();
        TextSheetReader reader;
        if (!reader.read(data, &m_cells))
            return fail(Error::NotSpreadsheet, notSpreadsheet);
    }
    // Reached only when the chosen reader succeeded, so isOpen() and the cells always agree.
    m_open = true;
    return true;
}
