#include "jetconversion.h"

#include "jetfile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <sqlite3.h>

#include <memory>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

// Names come from the file: always quoted as identifiers.
QByteArray quoted(QString name)
{
    name.replace(u'"', u"\"\""_s);
    return (u'"' + name + u'"').toUtf8();
}

const char *declaredType(JetFile::ColumnKind kind)
{
    switch (kind) {
    case JetFile::ColumnKind::Integer:
    case JetFile::ColumnKind::Boolean:
        return "integer";
    case JetFile::ColumnKind::Real:
        return "real";
    case JetFile::ColumnKind::Bytes:
        return "blob";
    case JetFile::ColumnKind::Date:
        return "datetime";
    case JetFile::ColumnKind::Text:
        break;
    }
    return "text";
}

// The SQLite copy is written through SQLite's own interface: the conversion may run in a child
// process, where the Qt SQL connections of the parent must not be touched.
class SqliteWriter
{
public:
    ~SqliteWriter()
    {
        if (m_db)
            sqlite3_close(m_db);
    }

    bool open(const QString &path, QString *error)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
            != SQLITE_OK)
            return failed(error);
        return true;
    }

    bool execute(const QByteArray &sql, QString *error)
    {
        if (sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            return failed(error);
        return true;
    }

    sqlite3 *handle() const { return m_db; }

    bool failed(QString *error) const
    {
        *error = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : u"Cannot open the SQLite file."_s;
        return false;
    }

private:
    sqlite3 *m_db = nullptr;
};

void bind(sqlite3_stmt *statement, int index, const QVariant &value)
{
    if (value.isNull()) {
        sqlite3_bind_null(statement, index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::LongLong:
    case QMetaType::Int:
        sqlite3_bind_int64(statement, index, value.toLongLong());
        break;
    case QMetaType::Double:
        sqlite3_bind_double(statement, index, value.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        sqlite3_bind_blob64(statement, index, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QDateTime: {
        const QByteArray text = value.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s).toUtf8();
        sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray text = value.toString().toUtf8();
        sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

bool copyTable(const JetFile &jet, SqliteWriter &db, const QString &table, QString *error)
{
    const QList<JetFile::Column> columns = jet.columns(table);
    if (columns.isEmpty()) {
        *error = u"The table %1 cannot be read."_s.arg(table);
        return false;
    }
    QByteArray definitions, names, marks;
    for (const JetFile::Column &column : columns) {
        const QByteArray separator = definitions.isEmpty() ? QByteArray() : QByteArray(", ");
        definitions += separator + quoted(column.name) + ' ' + declaredType(column.kind);
        names += separator + quoted(column.name);
        marks += separator + '?';
    }
    if (!db.execute("create table " + quoted(table) + " (" + definitions + ")", error))
        return false;
    sqlite3_stmt *insert = nullptr;
    const QByteArray sql = "insert into " + quoted(table) + " (" + names + ") values (" + marks + ")";
    if (sqlite3_prepare_v2(db.handle(), sql.constData(), -1, &insert, nullptr) != SQLITE_OK)
        return db.failed(error);
    bool stored = true;
    const bool read = jet.readRows(
        table,
        [&](const QVariantList &values) {
            if (!stored)
                return;
            for (int i = 0; i < values.size(); ++i)
                bind(insert, i + 1, values.at(i));
            stored = sqlite3_step(insert) == SQLITE_DONE;
            sqlite3_reset(insert);
            sqlite3_clear_bindings(insert);
        },
        error);
    if (read && !stored)
        db.failed(error);
    sqlite3_finalize(insert);
    return read && stored;
}

bool convertHere(const QString &jetPath, const QString &sqlitePath, QString *error)
{
    std::unique_ptr<JetFile> jet = JetFile::open(jetPath, error);
    if (!jet)
        return false;
    SqliteWriter db;
    if (!db.open(sqlitePath, error) || !db.execute("begin", error))
        return false;
    for (const QString &table : jet->tables()) {
        if (!copyTable(*jet, db, table, error))
            return false;
    }
    return db.execute("commit", error);
}

#ifdef Q_OS_UNIX

// Address space the child may add to what it inherits: the rows are streamed, so only the
// largest document and libmdb's own tables need room.
qint64 memoryAllowance(qint64 fileSize)
{
    return (qint64(512) << 20) + 4 * fileSize;
}

qint64 inheritedAddressSpace()
{
    QFile statm(u"/proc/self/statm"_s);
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return statm.readAll().split(' ').value(0).toLongLong() * sysconf(_SC_PAGESIZE);
}

// Runs the conversion in a child process with a memory limit and a deadline: a damaged file can
// send libmdb round a page chain for ever while it allocates, or make it crash. The child's
// answer comes through a pipe ("1" done, or "0" and the message) rather than its exit status,
// which another part of the program that reaps children (a process launcher) may take first.
bool convertInChild(const QString &jetPath, const QString &sqlitePath, int timeLimitMs, QString *error)
{
    const qint64 fileSize = QFileInfo(jetPath).size();
    const qint64 addressLimit = inheritedAddressSpace() + memoryAllowance(fileSize);
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return convertHere(jetPath, sqlitePath, error);
    const pid_t child = fork();
    if (child < 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return convertHere(jetPath, sqlitePath, error);
    }
    if (child == 0) {
        close(pipeEnds[0]);
        // libmdb's warnings about a damaged file would flood the caller's output.
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
        }
        const rlimit memory{rlim_t(addressLimit), rlim_t(addressLimit)};
        setrlimit(RLIMIT_AS, &memory);
        const rlim_t seconds = rlim_t(timeLimitMs / 1000 + 2);
        const rlimit cpu{seconds, seconds};
        setrlimit(RLIMIT_CPU, &cpu);
        QString message;
        const bool ok = convertHere(jetPath, sqlitePath, &message);
        const QByteArray answer = ok ? QByteArray("1") : "0" + message.toUtf8().left(4000);
        [[maybe_unused]] const ssize_t written = write(pipeEnds[1], answer.constData(), size_t(answer.size()));
        _exit(ok ? 0 : 1);
    }

    close(pipeEnds[1]);
    QElapsedTimer clock;
    clock.start();
    QByteArray answer;
    bool ended = false; // the child closed its end: it has exited, whatever became of it
    while (!ended && clock.elapsed() <= timeLimitMs) {
        pollfd readable{pipeEnds[0], POLLIN, 0};
        const int ready = poll(&readable, 1, 20);
        if (ready > 0) {
            char chunk[1024];
            const ssize_t n = read(pipeEnds[0], chunk, sizeof chunk);
            if (n > 0)
                answer.append(chunk, qsizetype(n));
            else if (n == 0 || errno != EINTR)
                ended = true;
        } else if (ready < 0 && errno != EINTR) {
            ended = true;
        }
        // A window waiting on the import keeps painting.
        if (!ended && QCoreApplication::instance()
            && QThread::currentThread() == QCoreApplication::instance()->thread())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    }
    close(pipeEnds[0]);
    if (!ended)
        kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}

    if (!ended) {
        *error = u"The conversion took longer than %1 s: the file is damaged."_s.arg(timeLimitMs / 1000);
        return false;
    }
    if (answer == "1")
        return true;
    *error = answer.startsWith('0') ? QString::fromUtf8(answer.mid(1))
                                    : u"The conversion ended without an answer (out of memory or a damaged file)."_s;
    return false;
}

#endif

} // namespace

int jetConversionTimeLimitMs(qint64 fileSize)
{
    // libmdb reads some megabytes a second; a sound file never comes near this.
    return 5000 + int(qMin<qint64>(fileSize / (1 << 20), 600) * 2000);
}

bool convertJetToSqlite(const QString &jetPath, const QString &sqlitePath, QString *error)
{
    QFile::remove(sqlitePath);
    if (!QFileInfo(jetPath).isFile()) {
        *error = u"%1 does not exist."_s.arg(jetPath);
        return false;
    }
#ifdef Q_OS_UNIX
    const bool ok = convertInChild(jetPath, sqlitePath, jetConversionTimeLimitMs(QFileInfo(jetPath).size()), error);
#else
    const bool ok = convertHere(jetPath, sqlitePath, error);
#endif
    if (!ok) {
        QFile::remove(sqlitePath);
        QFile::remove(sqlitePath + u"-journal"_s);
    }
    return ok;
}

} // namespace quorvel
