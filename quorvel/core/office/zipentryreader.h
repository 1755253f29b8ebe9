#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

struct zip;

// Read-only access to the entries of a zip package (.xlsx, .docx) on disk or
// in memory. Entries are read whole (small parts) or in chunks (large parts),
// never extracted to temporary files. The archive is closed by the destructor.
class ZipEntryReader
{
public:
    ZipEntryReader() = default;
    ~ZipEntryReader();
    ZipEntryReader(const ZipEntryReader &) = delete;
    ZipEntryReader &operator=(const ZipEntryReader &) = delete;

    // Opens the archive; false with errorString() when it is not a readable zip.
    bool open(const QString &path);
    bool openData(const QByteArray &data);
    void close();

    bool contains(const QString &name) const;

    // Number of entries and the name of entry `index` (in archive order).
    int entryCount() const;
    QString entryName(int index) const;

    // The whole entry, refused when its uncompressed size exceeds maxBytes.
    bool readEntry(const QString &name, QByteArray *data, qint64 maxBytes = 64 * 1024 * 1024);

    // Feeds the entry to `sink` in chunks; the sink returns false to stop early.
    bool streamEntry(const QString &name, const std::function<bool(const char *, qint64)> &sink);

    // Why the last call failed; `corrupt` tells a damaged archive from a missing entry.
    QString errorString() const { return m_error; }
    bool lastErrorCorrupt() const { return m_corrupt; }

private:
    bool openSource(void *source);

    zip *m_archive = nullptr;
    QByteArray m_data; // keeps an in-memory archive alive
    QString m_error;
    bool m_corrupt = false;
};
