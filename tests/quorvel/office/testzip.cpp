/*
 * Helpers over libzip and QFile. makeZip writes the entries into an archive held in a memory
 * buffer and returns its bytes. zipEntry reads one entry back out of such bytes, and writeFile and
 * readFile move whole files.
 */
#include "testzip.h"

#include <QFile>

#include <zip.h>

QByteArray makeZip(const ZipEntries &entries)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t *archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    // Keeps the buffer alive past zip_close, which would otherwise free it, so the finished
    // archive can be read back from it.
    zip_source_keep(buffer);
    for (const auto &entry : entries) {
        // The entry data is not copied (freep is 0), so each QByteArray in entries must live until
        // zip_close writes the archive.
        zip_source_t *source =
            zip_source_buffer(archive, entry.second.constData(), static_cast<zip_uint64_t>(entry.second.size()), 0);
        zip_file_add(archive, entry.first.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    }
    zip_close(archive);
    QByteArray result;
    zip_stat_t stat;
    zip_stat_init(&stat);
    zip_source_stat(buffer, &stat);
    zip_source_open(buffer);
    result.resize(static_cast<qsizetype>(stat.size));
    zip_source_read(buffer, result.data(), stat.size);
    zip_source_close(buffer);
    zip_source_free(buffer);
    return result;
}

QByteArray zipEntry(const QByteArray &zip, const QString &name)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = zip_source_buffer_create(zip.constData(), static_cast<zip_uint64_t>(zip.size()), 0, &error);
    zip_t *archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    QByteArray result;
    // An archive that cannot be opened gives an empty result, as does a missing entry; the source
    // is freed here because no archive took it.
    if (!archive) {
        zip_source_free(source);
        return result;
    }
    if (zip_file_t *file = zip_fopen(archive, name.toUtf8().constData(), 0)) {
        char chunk[4096];
        zip_int64_t got = 0;
        while ((got = zip_fread(file, chunk, sizeof chunk)) > 0)
            result.append(chunk, got);
        zip_fclose(file);
    }
    // zip_discard closes the read-only archive without writing anything back.
    zip_discard(archive);
    return result;
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
