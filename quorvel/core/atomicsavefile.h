#pragma once

#include <QFile>
#include <QString>

namespace quorvel {

/// Saves a file whole or not at all: the data goes into a temporary file in the target's own
/// folder, which commit() syncs to the disk and renames over the target. The temporary name is
/// short (".qvXXXXXX.tmp"), so a target whose name is as long as the file system allows can be
/// saved too. Dropped without commit(), the temporary file is removed and the target is left
/// as it was.
class AtomicSaveFile
{
public:
    explicit AtomicSaveFile(const QString &target);
    ~AtomicSaveFile();
    AtomicSaveFile(const AtomicSaveFile &) = delete;
    AtomicSaveFile &operator=(const AtomicSaveFile &) = delete;

    /// Creates the temporary file and opens it for writing.
    bool open();
    /// The open temporary file; callers that write by name may close it and use temporaryPath().
    QFile &device() { return m_file; }
    QString temporaryPath() const { return m_file.fileName(); }
    /// Moves the written data into place; false (with errorString()) when that fails, and then
    /// the target is unchanged.
    bool commit();
    QString errorString() const { return m_error; }

    /// The template of the short temporary names (".qvXXXXXX.tmp") in a folder.
    static QString temporaryTemplate(const QString &folder);
    /// True for a name of that form, with or without a SQLite journal suffix.
    static bool isTemporaryName(const QString &fileName);

private:
    QString m_target;
    QFile m_file;
    QString m_error;
    bool m_open = false;
};

} // namespace quorvel
