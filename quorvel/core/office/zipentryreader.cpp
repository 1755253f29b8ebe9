/*
 * Wraps libzip. open and openData build a zip source, and openSource turns it into a read-only
 * archive handle that is kept in m_archive until close or destruction. Entries are located by
 * their UTF-8 name; readEntry collects one entry into a byte array under a size cap by way of
 * streamEntry, which reads 256 KiB chunks into a sink. Each failing call leaves a message in
 * m_error and sets m_corrupt when libzip's error code points to a damaged or unreadable archive.
 */
#include "zipentryreader.h"

#include <QFile>

#include <zip.h>

#include <memory>

namespace {

QString zipErrorText(zip_error_t *error)
{
    return QString::fromLocal8Bit(zip_error_strerror(error));
}

// Only these libzip codes count as damage; other failures, such as a name not found, leave
// m_corrupt false. Encrypted entries count as damage as well.
bool isCorruptionCode(int code)
{
    return code == ZIP_ER_NOZIP || code == ZIP_ER_INCONS || code == ZIP_ER_CRC || code == ZIP_ER_EOF
           || code == ZIP_ER_COMPNOTSUPP || code == ZIP_ER_ZLIB || code == ZIP_ER_READ || code == ZIP_ER_SEEK
           || code == ZIP_ER_ENCRNOTSUPP || code == ZIP_ER_NOPASSWD || code == ZIP_ER_WRONGPASSWD;
}

} // namespace

ZipEntryReader::~ZipEntryReader()
{
    close();
}

void ZipEntryReader::close()
{
    if (m_archive) {
        // zip_discard closes the archive without writing anything, which fits a read-only handle.
        zip_discard(m_archive);
        m_archive = nullptr;
    }
    // The in-memory copy is released only after the archive is discarded, because the buffer
    // source reads from it.
    m_data.clear();
}

bool ZipEntryReader::openSource(void *sourcePtr)
{
    auto *source = static_cast<zip_source_t *>(sourcePtr);
    zip_error_t error;
    zip_error_init(&error);
    // No consistency check: office suites open archives whose directories disagree slightly
    // with their local headers, and for two entries of one name they take the first.
    m_archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    // On failure libzip leaves the source with the caller, so it is freed here; on success the
    // archive owns it.
    if (!m_archive) {
        m_corrupt = isCorruptionCode(zip_error_code_zip(&error));
        m_error = zipErrorText(&error);
        zip_source_free(source);
        zip_error_fini(&error);
        return false;
    }
    zip_error_fini(&error);
    return true;
}

bool ZipEntryReader::open(const QString &path)
{
    // Reopening first releases any earlier archive and clears the last error.
    close();
    m_error.clear();
    m_corrupt = false;
    const QByteArray encoded = QFile::encodeName(path);
    zip_error_t error;
    zip_error_init(&error);
    // A start of 0 and a length of -1 cover the whole file.
    zip_source_t *source = zip_source_file_create(encoded.constData(), 0, -1, &error);
    if (!source) {
        m_error = zipErrorText(&error);
        zip_error_fini(&error);
        return false;
    }
    zip_error_fini(&error);
    return openSource(source);
}

bool ZipEntryReader::openData(const QByteArray &data)
{
    close();
    m_error.clear();
    m_corrupt = false;
    // The bytes are held in m_data for the archive's lifetime, and a freep of 0 tells libzip not
    // to free them.
    m_data = data;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source =
        zip_source_buffer_create(m_data.constData(), static_cast<zip_uint64_t>(m_data.size()), 0, &error);
    // The error is released before the check, so a failure gets a fixed message rather than
    // libzip's text.
    zip_error_fini(&error);
    if (!source) {
        m_error = QStringLiteral("out of memory");
        return false;
    }
    return openSource(source);
}

bool ZipEntryReader::contains(const QString &name) const
{
    // This is an exact lookup with flags 0; it returns false when no archive is open.
    return m_archive && zip_name_locate(m_archive, name.toUtf8().constData(), 0) >= 0;
}

int ZipEntryReader::entryCount() const
{
    // Returns 0 with no archive open; the libzip count is narrowed to int.
    return m_archive ? static_cast<int>(zip_get_num_entries(m_archive, 0)) : 0;
}

QString ZipEntryReader::entryName(int index) const
{
    const char *name = m_archive ? zip_get_name(m_archive, static_cast<zip_uint64_t>(index), 0) : nullptr;
    return name ? QString::fromUtf8(name) : QString();
}

bool ZipEntryReader::readEntry(const QString &name, QByteArray *data, qint64 maxBytes)
{
    data->clear();
    zip_stat_t stat;
    zip_stat_init(&stat);
    // This refuses early when the directory declares a size over the cap. The sink repeats the
    // check while reading, because the declared size may be absent or differ from what
    // decompresses.
    if (m_archive && zip_stat(m_archive, name.toUtf8().constData(), 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE)
        && stat.size > static_cast<zip_uint64_t>(maxBytes)) {
        m_error = QStringLiteral("%1 is too large").arg(name);
        m_corrupt = true;
        return false;
    }
    return streamEntry(name,
                       [&](const char *bytes, qint64 size) {
                           // Refusing a chunk stops the stream before the cap is crossed;
                           // readEntry then fails with the "stopped" message and m_corrupt false.
                           if (data->size() + size > maxBytes)
                               return false;
                           data->append(bytes, size);
                           return true;
                       })
           && data->size() <= maxBytes;
}

bool ZipEntryReader::streamEntry(const QString &name, const std::function<bool(const char *, qint64)> &sink)
{
    // Each streamed read starts from a clear error state.
    m_error.clear();
    m_corrupt = false;
    if (!m_archive) {
        m_error = QStringLiteral("no archive open");
        return false;
    }
    zip_file_t *file = zip_fopen(m_archive, name.toUtf8().constData(), 0);
    if (!file) {
        zip_error_t *error = zip_get_error(m_archive);
        m_corrupt = isCorruptionCode(zip_error_code_zip(error));
        m_error = zipErrorText(error);
        return false;
    }
    // The guard closes the entry on every return path, including a stop from the sink.
    std::unique_ptr<zip_file_t, int (*)(zip_file_t *)> guard(file, zip_fclose);
    constexpr qint64 chunkSize = 256 * 1024;
    std::unique_ptr<char[]> buffer(new char[chunkSize]);
    for (;;) {
        const zip_int64_t got = zip_fread(file, buffer.get(), chunkSize);
        // A negative count is a read or decompression failure inside the entry, which is always
        // treated as damage.
        if (got < 0) {
            zip_error_t *error = zip_file_get_error(file);
            m_corrupt = true;
            m_error = zipErrorText(error);
            return false;
        }
        // Zero bytes read marks the end of the entry.
        if (got == 0)
            return true;
        if (!sink(buffer.get(), got)) {
            m_error = QStringLiteral("reading %1 stopped").arg(name);
            return false;
        }
    }
}
