#include "jetfile.h"

#include <QDateTime>

#include <mdbtools.h>

#include <vector>

namespace quorvel {

namespace {

// Long texts (findings, remarks) must not be cut at libmdb's default of 16 KiB.
constexpr size_t kBindSize = 1 << 20;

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
    mdb_set_date_fmt(handle->mdb, "%Y-%m-%d %H:%M:%S");
    mdb_set_bind_size(handle->mdb, kBindSize);
    return std::unique_ptr<JetFile>(new JetFile(std::move(handle)));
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

QList<JetFile::Column> JetFile::columns(const QString &table) const
{
    QList<Column> result;
    MdbCatalogEntry *entry = m_handle->entry(table);
    if (!entry)
        return result;
    TableReader reader{mdb_read_table(entry)};
    if (!reader.table)
        return result;
    mdb_read_columns(reader.table);
    for (unsigned int i = 0; i < reader.table->num_cols; ++i) {
        auto *col = static_cast<MdbColumn *>(g_ptr_array_index(reader.table->columns, i));
        result.append({QString::fromUtf8(col->name), kindOf(col->col_type)});
    }
    return result;
}

bool JetFile::readRows(const QString &table, const std::function<void(const QVariantList &)> &row, QString *error) const
{
    MdbCatalogEntry *entry = m_handle->entry(table);
    TableReader reader{entry ? mdb_read_table(entry) : nullptr};
    if (!reader.table) {
        *error = QStringLiteral("The table %1 cannot be read.").arg(table);
        return false;
    }
    MdbTableDef *t = reader.table;
    mdb_read_columns(t);
    mdb_rewind_table(t);
    const unsigned int count = t->num_cols;
    std::vector<std::vector<char>> buffers(count, std::vector<char>(kBindSize + 1));
    std::vector<int> lengths(count, 0);
    for (unsigned int i = 0; i < count; ++i)
        mdb_bind_column(t, int(i + 1), buffers[i].data(), &lengths[i]);

    while (mdb_fetch_row(t)) {
        QVariantList values;
        values.reserve(int(count));
        for (unsigned int i = 0; i < count; ++i) {
            auto *col = static_cast<MdbColumn *>(g_ptr_array_index(t->columns, i));
            const char *text = buffers[i].data();
            const ColumnKind kind = kindOf(col->col_type);
            // libmdb binds a Boolean as its true or false text (a Jet Boolean is never missing);
            // for every other kind a length of 0 is a missing value.
            if (kind == ColumnKind::Boolean) {
                values << QVariant(qstrcmp(text, t->entry->mdb->boolean_true_value) == 0);
                continue;
            }
            if (lengths[i] == 0) {
                values << QVariant();
                continue;
            }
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
                size_t size = 0;
                if (col->col_type == MDB_OLE) {
                    void *data = mdb_ole_read_full(t->entry->mdb, col, &size);
                    values << QVariant(QByteArray(static_cast<const char *>(data), qsizetype(size)));
                    g_free(data);
                } else {
                    values << QVariant(QByteArray(text, lengths[i]));
                }
                break;
            }
            default:
                values << QVariant(QString::fromUtf8(text));
                break;
            }
        }
        row(values);
    }
    return true;
}

} // namespace quorvel
