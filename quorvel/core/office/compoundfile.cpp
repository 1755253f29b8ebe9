/*
 * Opens an OLE compound document through libgsf, either from a path or from bytes held in memory.
 * It looks up top-level streams by name without regard to case, and reads a whole stream into a
 * QByteArray. open() and openData() both reset the object, initialise the library once, build a
 * GsfInput and pass it to openInput(), which keeps the resulting container in m_container. Stream
 * lookups need that container. m_containerBytes, recorded at open time, caps the size any stream
 * may claim.
 */
#include "compoundfile.h"

#include <QFile>

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-utils.h>

namespace {

void initialiseOnce()
{
    // A function-local static is initialised only on the first call, so gsf_init() and the log
    // handlers run once per process.
    static const bool initialised = [] {
        gsf_init();
        // A damaged container is reported by the reader's own message; the library's
        // notes about each bad sector would only fill the error output.
        for (const char *domain : {"libgsf", "libgsf:msole"}) {
            // The installed handler does nothing, so warnings and messages from these two domains
            // are swallowed.
            g_log_set_handler(
                domain, static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE),
                [](const gchar *, GLogLevelFlags, const gchar *, gpointer) {}, nullptr);
        }
        return true;
    }();
    (void)initialised;
}

// Takes ownership of `error` and frees it. The fallback text is used when the library supplied no
// GError.
QString takeError(GError *error, const QString &fallback)
{
    if (!error)
        return fallback;
    const QString text = QString::fromUtf8(error->message);
    g_error_free(error);
    return text;
}

} // namespace

CompoundFile::~CompoundFile()
{
    close();
}

void CompoundFile::close()
{
    if (m_container) {
        // The container is released before m_data is cleared, because an in-memory container reads
        // straight from m_data's bytes.
        g_object_unref(static_cast<GsfInfile *>(m_container));
        m_container = nullptr;
    }
    m_data.clear();
}

bool CompoundFile::openInput(void *inputPtr)
{
    auto *input = static_cast<GsfInput *>(inputPtr);
    GError *error = nullptr;
    GsfInfile *container = gsf_infile_msole_new(input, &error);
    g_object_unref(input); // the container holds its own reference
    if (!container) {
        m_error = takeError(error, QStringLiteral("not a compound document"));
        return false;
    }
    // A GError that comes with a successful open is freed and not reported.
    if (error)
        g_error_free(error);
    m_container = container;
    return true;
}

bool CompoundFile::open(const QString &path)
{
    close();
    m_error.clear();
    initialiseOnce();
    GError *error = nullptr;
    // QFile::encodeName gives the path in the local 8-bit file name encoding that the stdio input
    // expects.
    GsfInput *input = gsf_input_stdio_new(QFile::encodeName(path).constData(), &error);
    if (!input) {
        m_error = takeError(error, QStringLiteral("cannot open the file"));
        return false;
    }
    // Recorded here so that readStream() can reject streams that claim to be larger than the whole
    // file.
    m_containerBytes = gsf_input_size(input);
    return openInput(input);
}

bool CompoundFile::openData(const QByteArray &data)
{
    close();
    m_error.clear();
    initialiseOnce();
    // The copy is kept in m_data because the memory input is created with FALSE and does not own
    // the bytes. The bytes must outlive the container.
    m_data = data;
    GsfInput *input = gsf_input_memory_new(reinterpret_cast<const guint8 *>(m_data.constData()),
                                           static_cast<gsf_off_t>(m_data.size()), FALSE);
    if (!input) {
        m_error = QStringLiteral("out of memory");
        return false;
    }
    m_containerBytes = m_data.size();
    return openInput(input);
}

// Returns a new child reference that the caller must g_object_unref. When names differ only in
// case, the lowest index wins.
void *CompoundFile::findStream(const QString &name) const
{
    if (!m_container)
        return nullptr;
    auto *container = static_cast<GsfInfile *>(m_container);
    const int count = gsf_infile_num_children(container);
    for (int i = 0; i < count; ++i) {
        const char *childName = gsf_infile_name_by_index(container, i);
        if (childName && QString::fromUtf8(childName).compare(name, Qt::CaseInsensitive) == 0)
            return gsf_infile_child_by_index(container, i);
    }
    return nullptr;
}

bool CompoundFile::hasStream(const QString &name) const
{
    auto *stream = static_cast<GsfInput *>(findStream(name));
    if (!stream)
        return false;
    g_object_unref(stream);
    return true;
}

bool CompoundFile::readStream(const QString &name, QByteArray *data, qint64 maxBytes)
{
    data->clear();
    auto *stream = static_cast<GsfInput *>(findStream(name));
    if (!stream) {
        m_error = QStringLiteral("the file holds no %1 stream").arg(name);
        return false;
    }
    // A stream cannot hold more than its container: a larger size is a damaged directory,
    // not a reason to set memory aside.
    const gsf_off_t size = gsf_input_size(stream);
    if (size > m_containerBytes) {
        g_object_unref(stream);
        m_error = QStringLiteral("the %1 stream is larger than the file").arg(name);
        return false;
    }
    // A negative size is also reported as too large.
    if (size < 0 || size > maxBytes) {
        g_object_unref(stream);
        m_error = QStringLiteral("the %1 stream is too large").arg(name);
        return false;
    }
    data->resize(static_cast<qsizetype>(size));
    // An empty stream counts as read without calling gsf_input_read.
    const bool read =
        size == 0
        || gsf_input_read(stream, static_cast<size_t>(size), reinterpret_cast<guint8 *>(data->data())) != nullptr;
    g_object_unref(stream);
    if (!read) {
        // Clearing the data means that a failed read never leaves partial bytes behind.
        data->clear();
        m_error = QStringLiteral("the %1 stream is incomplete").arg(name);
        return false;
    }
    return true;
}
