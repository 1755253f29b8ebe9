/*
 * Keeps secrets in a process-wide cache in front of the system keychain, reached through
 * QtKeychain. Each call holds the mutex only around the cache and runs the keychain job outside
 * it. read() fills the cache from the keychain, while write() and remove() update the cache first
 * and then the keychain. In memory-only mode the keychain is never touched.
 */
#include "credentialstore.h"

#include <QEventLoop>
#include <QHash>
#include <QMutex>

#include <qt6keychain/keychain.h>

namespace quorvel {

namespace {

const QString kService = QStringLiteral("Quorvel");

struct MemoryStore
{
    QMutex mutex;
    QHash<QString, QString> secrets;
    bool memoryOnly = false;
};

MemoryStore &memory()
{
    static MemoryStore store;
    return store;
}

template<typename Job>
bool runJob(Job &job)
{
    // Each job runs synchronously: a local event loop spins until finished fires, so the caller
    // blocks while events are still processed.
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    // The job lives on the caller's stack, so auto-deletion after finished must be off.
    job.setAutoDelete(false);
    job.start();
    loop.exec();
    return job.error() == QKeychain::NoError;
}

} // namespace

QString CredentialStore::read(const QString &key)
{
    {
        QMutexLocker lock(&memory().mutex);
        // In memory-only mode a missing key returns empty text without any keychain call.
        if (memory().secrets.contains(key) || memory().memoryOnly)
            return memory().secrets.value(key);
    }
    QKeychain::ReadPasswordJob job(kService);
    job.setKey(key);
    // A failed read is not cached, so the next read asks the keychain again.
    if (!runJob(job))
        return {};
    const QString secret = job.textData();
    QMutexLocker lock(&memory().mutex);
    memory().secrets.insert(key, secret);
    return secret;
}

bool CredentialStore::write(const QString &key, const QString &secret)
{
    bool memoryOnly;
    {
        QMutexLocker lock(&memory().mutex);
        memory().secrets.insert(key, secret);
        memoryOnly = memory().memoryOnly;
    }
    // The cache already holds the secret, so later reads in this run still find it.
    if (memoryOnly)
        return false;
    QKeychain::WritePasswordJob job(kService);
    job.setKey(key);
    job.setTextData(secret);
    return runJob(job);
}

void CredentialStore::remove(const QString &key)
{
    bool memoryOnly;
    {
        QMutexLocker lock(&memory().mutex);
        memory().secrets.remove(key);
        memoryOnly = memory().memoryOnly;
    }
    if (memoryOnly)
        return;
    QKeychain::DeletePasswordJob job(kService);
    job.setKey(key);
    runJob(job);
}

QString sessionOnlyPasswordMessage()
{
    return QStringLiteral("系统没有可用的密码存储，口令只在本次运行中有效，下次启动时将再次询问。");
}

void CredentialStore::setMemoryOnly(bool memoryOnly)
{
    QMutexLocker lock(&memory().mutex);
    memory().memoryOnly = memoryOnly;
}

} // namespace quorvel
