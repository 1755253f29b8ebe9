#include "jetfile.h"

#include <QDateTime>
#include <QFileInfo>

#include <mdbtools.h>

#include <cstring>
#include <vector>

namespace quorvel {

namespace {

// libmdb writes every bound value as text of at most this many bytes; the values of fixed-size
// kinds (numbers, dates, Booleans, GUIDs) are far shorter. Texts, memos and binary values are
// read again whole from the row after each fetch, so the bound copy may be cut.
constexpr size_t kBindSize = 256;
// Long texts (findings, remarks) are read whole up to this size, as libmdb's default of 16 KiB
// would cut them.
constexpr size_t kWholeTextSize = 1 << 20;
// Jet's own limit of columns in a table: a larger count comes from a damaged table definition.
constexpr unsigned int kMaxColumns = 255;

JetFile::ColumnKind kindOf(int type)
{
    switch (type) {
    case MDB_BOOL:
        return JetFile::ColumnKind::Boolean;
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
        return JetFile::ColumnKind::Integer;
    case MDB_MONEY:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_NUMERIC:
        return JetFile::ColumnKind::Real;
    case MDB_DATETIME:
        return JetFile::ColumnKind::Date;
    case MDB_OLE:
    case MDB_BINARY:
        return JetFile::ColumnKind::Bytes;
    default:
        return JetFile::ColumnKind::Text;
    }
}

struct TableReader
{
    MdbTableDef *table = nullptr;
    ~TableReader()
    {
        if (table)
            mdb_free_tabledef(table);
    }
};

} // namespace

struct JetFile::Handle
{
    MdbHandle *mdb = nullptr;
    ~Handle()
    {
        if (mdb)
            mdb_close(mdb);
    }

    MdbCatalogEntry *entry(const QString &table) const
    {
        for (unsigned int i = 0; i < mdb->num_catalog; ++i) {
            auto *e = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb->catalog, i));
            if (e->object_type == MDB_TABLE && QString::fromUtf8(e->object_name) == table)
                return e;
        }
        return nullptr;
    }
};

JetFile::JetFile(std::unique_ptr<Handle> handle)
    : m_handle(std::move(handle))
{
}

JetFile::~JetFile() = default;

std::unique_ptr<JetFile> JetFile::open(const QString &path, QString *error)
{
    auto handle = std::make_unique<Handle>();
    const QByteArray name = path.toLocal8Bit();
    handle->mdb = mdb_open(name.constData(), MDB_NOFLAGS);
    if (!handle->mdb || !mdb_read_catalog(handle->mdb, MDB_TABLE)) {
        *error = QStringLiteral("%1 is not a Jet database.").arg(path);
        return nullptr;
    }
    // A Jet file is made of whole pages: anything else was cut short.
    const qint64 size = QFileInfo(path).size();
    const qint64 pageSize = handle->mdb->fmt ? qint64(handle->mdb->fmt->pg_size) : 0;
    if (pageSize <= 0 || size <= 0 || size % pageSize != 0) {
        *error = QStringLiteral("%1 is not a whole Jet database (cut short).").arg(path);
        return nullptr;
    }
    mdb_set_date_fmt(handle->mdb, "%Y-%m-%d %H:%M:%S");
    mdb_set_bind_size(handle->mdb, kBindSize);
    auto file = std::unique_ptr<JetFile>(new JetFile(std::move(handle)));
    file->m_fileSize = size;
    return file;
}

QStringList JetFile::tables() const
{
    QStringList names;
    MdbHandle *mdb = m_handle->mdb;
    for (unsigned int i = 0; i < mdb->num_catalog; ++i) {
        auto *e = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb->catalog, i));
        if (e->object_type == MDB_TABLE && !mdb_is_system_table(e))
            names << QString::fromUtf8(e->object_name);
    }
    return names;
}

namespace {

// The table definition with its columns read, or null with *error: every libmdb result is
// checked, and a column count beyond Jet's limit is refused before the columns are read.
bool readDefinition(TableReader &reader, MdbCatalogEntry *entry, const QString &table, QString *error)
{
    reader.table = entry ? mdb_read_table(entry) : nullptr;
    if (!reader.table) {
        *error = QStringLiteral("The table %1 cannot be read.").arg(table);
        return false;
    }
    if (reader.table->num_cols == 0 || reader.table->num_cols > kMaxColumns) {
        *error = QStringLiteral("The table %1 has %2 columns.").arg(table).arg(reader.table->num_cols);
        return false;
    }
    GPtrArray *columns = mdb_read_columns(reader.table);
    if (!columns || columns->len != reader.table->num_cols) {
        *error = QStringLiteral("The columns of the table %1 cannot be read.").arg(table);
        return false;
    }
    return true;
}

bool isVariableText(int type)
{
    return type == MDB_TEXT || type == MDB_MEMO;
}

} // namespace

QList<JetFile::Column> JetFile::columns(const QString &table) const
{
    QList<Column> result;
    TableReader reader;
    QString error;
    if (!readDefinition(reader, m_handle->entry(table), table, &error))
        return result;
    for (unsigned int i = 0; i < reader.table->num_cols; ++i) {
        auto *col = static_cast<MdbColumn *>(g_ptr_array_index(reader.table->columns, i));
        result.append({QString::fromUtf8(col->name), kindOf(col->col_type)});
    }
    return result;
}

bool JetFile::readRows(const QString &table, const std::function<void(const QVariantList &)> &row, QString *error) const
{
    TableReader reader;
    if (!readDefinition(reader, m_handle->entry(table), table, error))
        return false;
    MdbTableDef *t = reader.table;
    MdbHandle *mdb = t->entry->mdb;
    const size_t pageSize = size_t(mdb->fmt->pg_size);
    mdb_rewind_table(t);
    const unsigned int count = t->num_cols;
    // OLE values are read a page at a time into their bound buffer; every other kind takes at
    // most kBindSize bytes there.
    std::vector<std::vector<char>> buffers(count);
    std::vector<int> lengths(count, 0);
    for (unsigned int i = 0; i < count; ++i) {
        auto *col = static_cast<MdbColumn *>(g_ptr_array_index(t->columns, i));
        buffers[i].assign((col->col_type == MDB_OLE ? pageSize : kBindSize) + 16, '\0');
        if (mdb_bind_column(t, int(i + 1), buffers[i].data(), &lengths[i]) == -1) {
            *error = QStringLiteral("The table %1 cannot be read.").arg(table);
            return false;
        }
    }

    // A row takes at least a row offset on its page, so a file of n pages holds at most
    // n × (page size / 2) rows; more means libmdb is going round a page chain again.
    const qint64 pages = m_fileSize / qint64(pageSize);
    const qint64 maxRows = pages * qint64(pageSize / 2);
    const auto damaged = [&](const char *what) {
        *error = QStringLiteral("The table %1 is damaged (%2).").arg(table, QString::fromLatin1(what));
        return false;
    };
    qint64 rows = 0;
    while (mdb_fetch_row(t)) {
        if (++rows > maxRows)
            return damaged("more rows than the file can hold");
        QVariantList values;
        values.reserve(int(count));
        for (unsigned int i = 0; i < count; ++i) {
            auto *col = static_cast<MdbColumn *>(g_ptr_array_index(t->columns, i));
            const char *text = buffers[i].data();
            const ColumnKind kind = kindOf(col->col_type);
            // libmdb binds a Boolean as its true or false text (a Jet Boolean is never missing);
            // for every other kind a length of 0 is a missing value.
            if (kind == ColumnKind::Boolean) {
                values << QVariant(qstrcmp(text, mdb->boolean_true_value) == 0);
                continue;
            }
            if (lengths[i] == 0 || col->cur_value_len <= 0) {
                values << QVariant();
                continue;
            }
            const size_t start = size_t(col->cur_value_start);
            const size_t length = size_t(col->cur_value_len);
            const bool inPage = start < pageSize && length <= pageSize - start;
            switch (kind) {
            case ColumnKind::Integer:
                values << QVariant(QByteArray(text).toLongLong());
                break;
            case ColumnKind::Real:
                values << QVariant(QByteArray(text).toDouble());
                break;
            case ColumnKind::Date:
                values << QVariant(
                    QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss")));
                break;
            case ColumnKind::Bytes: {
                if (col->col_type == MDB_OLE) {
                    QByteArray bytes;
                    if (!readOle(col, buffers[i].data(), &bytes))
                        return damaged("an OLE value runs past the file");
                    values << QVariant(bytes);
                } else {
                    if (!inPage)
                        return damaged("a value lies outside its page");
                    values << QVariant(
                        QByteArray(reinterpret_cast<const char *>(mdb->pg_buf) + start, qsizetype(length)));
                }
                break;
            }
            default:
                if (isVariableText(col->col_type)) {
                    // The whole text, not the bound copy cut at kBindSize.
                    if (!inPage)
                        return damaged("a value lies outside its page");
                    // libmdb converts a text into a buffer of its bind size: large for this
                    // call only, small again before the next row is bound.
                    mdb_set_bind_size(mdb, kWholeTextSize);
                    char *whole = mdb_col_to_string(mdb, mdb->pg_buf, int(start), col->col_type, int(length));
                    mdb_set_bind_size(mdb, kBindSize);
                    values << QVariant(QString::fromUtf8(whole ? whole : ""));
                    g_free(whole);
                } else {
                    values << QVariant(QString::fromUtf8(text));
                }
                break;
            }
        }
        row(values);
    }
    // The table definition counts the table's rows: fewer found means pages are missing (a file
    // cut at a page boundary reads as a shorter table without any other sign).
    if (rows < qint64(t->num_rows))
        return damaged("fewer rows than its definition counts");
    return true;
}

bool JetFile::readOle(void *column, char *bound, QByteArray *bytes) const
{
    auto *col = static_cast<MdbColumn *>(column);
    MdbHandle *mdb = m_handle->mdb;
    const size_t pageSize = size_t(mdb->fmt->pg_size);
    // The value's header (length and first page) is what libmdb bound; it stays as it was
    // while the pages are read into the same buffer.
    char header[MDB_MEMO_OVERHEAD];
    memcpy(header, bound, MDB_MEMO_OVERHEAD);
    size_t length = mdb_ole_read(mdb, col, header, pageSize);
    const qint64 pages = m_fileSize / qint64(pageSize);
    qint64 chunks = 0;
    while (length > 0) {
        // A chain longer than the file has pages, or bigger than the file, goes round in a loop.
        if (length > pageSize || ++chunks > pages || bytes->size() + qint64(length) > m_fileSize)
            return false;
        bytes->append(bound, qsizetype(length));
        length = mdb_ole_read_next(mdb, col, header);
    }
    return true;
}

} // namespace quorvel
