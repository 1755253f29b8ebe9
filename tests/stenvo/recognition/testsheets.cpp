// Writes a template and scans of filled answer sheets, for the tests of programs that read
// sheets by running stenvo-cli:
//
//     stenvo_test_sheets DIR SHEET...
//
// Each SHEET lists its marks as "question:option" pairs (0-based) separated by commas; a
// leading "f" makes the mark faint; "-" is a blank sheet. DIR receives sheet.tpl (one output
// item per question, options "A", "B", …, forbidden multiple marks) and scan1.jpg, scan2.jpg, …
#include "answersheets.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>

#include <cstdio>
#include <filesystem>

using namespace stenvo;
using namespace stenvo::answersheets;

namespace {

bool parseMarks(const QString &sheet, Marks &marks)
{
    if (sheet == u"-")
        return true;
    for (QString mark : sheet.split(u',', Qt::SkipEmptyParts)) {
        const bool faint = mark.startsWith(u'f');
        if (faint)
            mark.remove(0, 1);
        const QStringList parts = mark.split(u':');
        bool okQuestion = false, okOption = false;
        if (parts.size() != 2)
            return false;
        const int q = parts[0].toInt(&okQuestion), k = parts[1].toInt(&okOption);
        if (!okQuestion || !okOption)
            return false;
        marks[{q, k}] = faint ? Mark::Faint : Mark::Pen;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv); // Qt's JPEG plug-in needs an application object
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        std::fputs("usage: stenvo_test_sheets DIR SHEET...\n", stderr);
        return 2;
    }
    const QDir dir(args[0]);
    if (!dir.mkpath(QStringLiteral(".")))
        return 1;
    const Design design;
    TplFile file;
    if (!file.write(std::filesystem::path(dir.filePath(QStringLiteral("sheet.tpl")).toStdU16String()),
                    makeTemplate(design, 200)))
        return 1;
    for (int n = 1; n < args.size(); ++n) {
        Marks marks;
        if (!parseMarks(args[n], marks)) {
            std::fprintf(stderr, "bad sheet: %s\n", args[n].toUtf8().constData());
            return 2;
        }
        Scan scan;
        scan.dpi = 200;
        scan.degrees = 0.5 * (n % 3) - 0.5;
        scan.seed = std::uint32_t(100 + n);
        const GreyImage image = drawSheet(design, marks, scan);
        QImage q(image.width, image.height, QImage::Format_Grayscale8);
        for (int y = 0; y < image.height; ++y)
            std::copy(image.row(y), image.row(y) + image.width, q.scanLine(y));
        if (!q.save(dir.filePath(QStringLiteral("scan%1.jpg").arg(n)), "JPEG", 85))
            return 1;
    }
    return 0;
}
