/*
 * Finds the stenvo-cli executable, builds the command line for its "recognise" run, and lists a
 * folder's pictures in natural name order. locate() prefers the executable beside the program to
 * one on the search path. arguments() puts the options before the pictures and the output paths
 * after them. picturesInFolder() filters files by suffix and sorts them with naturallyBefore.
 */
#include "recognitiontool.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace quorvel::RecognitionTool {

using namespace Qt::StringLiterals;

namespace {

QString executableName()
{
#ifdef Q_OS_WIN
    return u"stenvo-cli.exe"_s;
#else
    return u"stenvo-cli"_s;
#endif
}

// Names compared with their runs of digits taken as numbers, so that "scan2" comes before
// "scan10" whatever the collation rules of the locale.
bool naturallyBefore(const QString &a, const QString &b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        // When both names are at digits, the two whole runs of digits are compared as numbers
        // rather than character by character.
        if (a[i].isDigit() && b[j].isDigit()) {
            const qsizetype startA = i, startB = j;
            while (i < a.size() && a[i].isDigit())
                ++i;
            while (j < b.size() && b[j].isDigit())
                ++j;
            const QStringView numberA = QStringView(a).mid(startA, i - startA);
            const QStringView numberB = QStringView(b).mid(startB, j - startB);
            if (numberA != numberB) {
                // For example, "scan2" and "scan10" give runs "2" and "10", and 2 < 10. Runs too
                // long for the type convert to 0 on both sides, so their length decides.
                const qulonglong x = numberA.toULongLong(), y = numberB.toULongLong();
                if (x != y)
                    return x < y;
                return numberA.size() < numberB.size(); // "02" before "2"; very long runs by length
            }
            // Equal runs are skipped, because i and j already stand past them.
            continue;
        }
        // Other characters are compared one at a time without case, so "Scan" and "scan" tie at
        // that position.
        const int c = QString::compare(a.mid(i, 1), b.mid(j, 1), Qt::CaseInsensitive);
        if (c != 0)
            return c < 0;
        ++i;
        ++j;
    }
    // Once one name runs out, the name with fewer characters left sorts first: "scan" before
    // "scan1".
    return a.size() - i < b.size() - j;
}

} // namespace

QString locate(const QString &programFolder)
{
    const QString folder = programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder;
    const QFileInfo beside(QDir(folder).filePath(executableName()));
    if (beside.isFile() && beside.isExecutable())
        return beside.absoluteFilePath();
    // This fallback searches the system path; on Windows, QStandardPaths::findExecutable also
    // tries the executable suffixes, and it returns an empty string when nothing is found.
    return QStandardPaths::findExecutable(u"stenvo-cli"_s);
}

QString missingMessage()
{
    return u"没有找到答题卡识别程序 stenvo-cli。请把它安装在本程序所在的文件夹，或安装在系统的搜索路径中。"_s;
}

QStringList arguments(const QString &templatePath, const QStringList &pictures, bool twoSided, const QString &linesPath,
                      const QString &reviewPath, const QString &cropsFolder, int jobs, bool ballots)
{
    QStringList args{u"recognise"_s, templatePath};
    if (twoSided)
        args << u"--two-sided"_s;
    if (ballots)
        args << u"--ballots"_s;
    args << pictures;
    args << u"--out"_s << linesPath << u"--review"_s << reviewPath;
    // An empty crops folder or a jobs value of 0 leaves that option out, so the tool uses its own
    // default.
    if (!cropsFolder.isEmpty())
        args << u"--crops"_s << cropsFolder;
    if (jobs > 0)
        args << u"--jobs"_s << QString::number(jobs);
    return args;
}

QStringList picturesInFolder(const QString &folder)
{
    // Suffixes are compared in lower case, so "SCAN.JPG" is picked up as well.
    static const QStringList suffixes{u"bmp"_s, u"jpg"_s, u"jpeg"_s, u"tif"_s, u"tiff"_s, u"png"_s, u"pcx"_s};
    QStringList paths;
    for (const QFileInfo &file : QDir(folder).entryInfoList(QDir::Files | QDir::Readable)) {
        if (suffixes.contains(file.suffix().toLower()))
            paths << file.absoluteFilePath();
    }
    std::sort(paths.begin(), paths.end(), naturallyBefore);
    return paths;
}

} // namespace quorvel::RecognitionTool
