/*
 * Covers two start-up helpers. One reads the debug level from the system section of a CONF.ini
 * file and decides which numbered traces that level shows; the other empties and removes the
 * temporary folder. The INI files are written byte for byte, so section names in UTF-8 and in GBK,
 * CRLF lines, spaces around the equals sign and unparsable values are all exercised.
 * UndeletableEntry builds a file the process cannot remove, and its destructor undoes that so
 * QTemporaryDir can clean up.
 */
#include "core/confini.h"
#include "core/tempfolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// An ASSERT inside a helper returns only from the helper, but the failure is still recorded
// against the calling test; the file is closed when f goes out of scope.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

} // namespace

TEST(ConfIni, ReadsTheDebugLevelOfTheSystemSection)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("CONF.ini"));
    EXPECT_EQ(readDebugLevel(path), 0); // missing file
    // Only the system section counts: the debug=5 in the other section is ignored, and the CRLF
    // line with spaces around the equals sign still yields 9995.
    writeFile(path, "[其他]\ndebug=5\n[系统]\r\ndebug = 9995\r\n");
    EXPECT_EQ(readDebugLevel(path), 9995);
    writeFile(path, "[\xcf\xb5\xcd\xb3]\ndebug=9999\n"); // the section name written in GBK
    EXPECT_EQ(readDebugLevel(path), 9999);
    // An unparsable or empty value yields 0, just like a missing file or a file with no system
    // section.
    writeFile(path, "[系统]\ndebug=abc\n");
    EXPECT_EQ(readDebugLevel(path), 0);
    writeFile(path, "[系统]\ndebug=\n");
    EXPECT_EQ(readDebugLevel(path), 0);
    writeFile(path, "[其他]\ndebug=7\n");
    EXPECT_EQ(readDebugLevel(path), 0);
}

TEST(ConfIni, Level9995ShowsOnlyTheLastThreeTraces)
{
    QList<int> shown;
    // Traces numbered 9998 down to 9992 are tried against level 9995; only 9994, 9993 and 9992
    // pass, and level 0 hides 9992.
    for (int n : {9998, 9997, 9996, 9995, 9994, 9993, 9992}) {
        if (traceVisible(9995, n))
            shown << n;
    }
    EXPECT_EQ(shown, (QList<int>{9994, 9993, 9992}));
    EXPECT_FALSE(traceVisible(0, 9992));
}

TEST(TempFolder, RemovesNestedFoldersAndReadOnlyFiles)
{
    QTemporaryDir dir;
    const QString temp = dir.filePath(QStringLiteral("Temp"));
    QDir().mkpath(temp + QStringLiteral("/a/b/c"));
    writeFile(temp + QStringLiteral("/x.txt"), "x");
    writeFile(temp + QStringLiteral("/a/b/c/ro.txt"), "y");
    // A read-only file three folders down must be removed along with the folders that hold it.
    QFile::setPermissions(temp + QStringLiteral("/a/b/c/ro.txt"), QFile::ReadOwner);
    EXPECT_TRUE(emptyAndRemoveFolder(temp));
    EXPECT_FALSE(QFileInfo::exists(temp));
    EXPECT_TRUE(emptyAndRemoveFolder(temp)); // missing folder is no error
}

// Makes an entry that this process cannot delete: a read-only parent folder for an ordinary
// user, the immutable attribute for root (who may delete from read-only folders).
class UndeletableEntry
{
public:
    // Creates locked/f.txt inside folder. As root, a read-only folder would not stop deletion, so
    // the file gets the immutable attribute, and m_immutable records whether chattr succeeded.
    // Otherwise, folder itself is made read-and-enter only, so the locked entry cannot be removed
    // from it.
    explicit UndeletableEntry(const QString &folder)
        : m_file(folder + QStringLiteral("/locked/f.txt"))
    {
        QDir().mkpath(folder + QStringLiteral("/locked"));
        writeFile(m_file, "z");
        if (geteuid() == 0) {
            m_immutable = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), m_file}) == 0;
        } else {
            m_lockedFolder = folder;
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        }
    }
    // Undoes whichever lock was applied, so the temporary directory can delete its contents
    // afterwards.
    ~UndeletableEntry()
    {
        if (m_immutable)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_file});
        if (!m_lockedFolder.isEmpty())
            QFile::setPermissions(m_lockedFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // False only when chattr failed for root; the test then skips instead of passing for the wrong
    // reason.
    bool ready() const { return m_immutable || !m_lockedFolder.isEmpty(); }

private:
    QString m_file;
    QString m_lockedFolder;
    bool m_immutable = false;
};

TEST(TempFolder, StopsAtAnEntryThatCannotBeDeleted)
{
    QTemporaryDir dir;
    const QString temp = dir.filePath(QStringLiteral("Temp"));
    QDir().mkpath(temp);
    UndeletableEntry entry(temp);
    if (!entry.ready())
        GTEST_SKIP() << "no way to make an undeletable file here";
    // Removal must report failure and leave the top folder in place.
    EXPECT_FALSE(emptyAndRemoveFolder(temp));
    EXPECT_TRUE(QFileInfo::exists(temp));
}
