/*
 * Implements the recognise command: it parses the arguments, reads and prepares the recognition
 * template, and checks that the sidedness and ballot values fit that template. It then reads every
 * sheet on a pool of threads. Each worker claims the next sheet index from a shared atomic counter
 * and writes only that sheet's slot in `outcomes`, so the results stay in picture order. After the
 * join, the calling thread builds one text line and one review entry per sheet, saving any
 * doubtful-box crops along the way. It then writes the review file and the lines.
 */
#include "recognisecommand.h"

#include "jsonvalue.h"
#include "stenvocli.h"

#include "atomicfile.h"
#include "outputline.h"
#include "sheetrecognizer.h"
#include "tplfile.h"
#include "imaging/qt/pictureloader.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <optional>
#include <thread>
#include <vector>

namespace stenvo::cli {

namespace {

// Filled by parse. A `jobs` value of 0 means no --jobs was given, and the hardware concurrency is
// used instead.
struct Arguments
{
    QString templatePath;
    QStringList images;
    bool twoSided = false;
    bool ballots = false;
    QString outPath;
    QString reviewPath;
    QString cropsDir;
    int jobs = 0;
};

std::string utf8(const QString &text)
{
    return text.toStdString();
}

std::filesystem::path toPath(const QString &path)
{
    return std::filesystem::path(path.toStdU16String());
}

// Parses the arguments; on a usage error returns the message.
std::optional<std::string> parse(const QStringList &args, Arguments &a)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        // An option that needs a value only matches when one follows it; otherwise it falls
        // through to the '-' check and is reported as unknown or missing its value.
        const bool hasValue = i + 1 < args.size();
        if (arg == u"--two-sided") {
            a.twoSided = true;
        } else if (arg == u"--ballots") {
            a.ballots = true;
        } else if (arg == u"--out" && hasValue) {
            a.outPath = args[++i];
        } else if (arg == u"--review" && hasValue) {
            a.reviewPath = args[++i];
        } else if (arg == u"--crops" && hasValue) {
            a.cropsDir = args[++i];
        } else if (arg == u"--jobs" && hasValue) {
            bool ok = false;
            a.jobs = args[++i].toInt(&ok);
            if (!ok || a.jobs < 1)
                return "--jobs needs a positive whole number: " + utf8(args[i]);
        } else if (arg.startsWith(u'-')) {
            return "unknown option or missing value: " + utf8(arg);
        } else if (a.templatePath.isEmpty()) {
            a.templatePath = arg;
        } else {
            a.images << arg;
        }
    }
    if (a.templatePath.isEmpty())
        return std::string("recognise needs a template file");
    if (a.images.isEmpty())
        return std::string("recognise needs at least one picture");
    // Two-sided pictures are taken as consecutive pairs, A then B, so an odd count cannot be
    // paired.
    if (a.twoSided && a.images.size() % 2 != 0)
        return std::string("--two-sided needs the pictures in pairs (side A, side B)");
    return std::nullopt;
}

// What became of one sheet.
struct SheetOutcome
{
    QString fileA;
    QString fileB;
    std::string loadError; // set when a picture could not be loaded
    SheetReading reading;
};

// Loads side A, and side B when fileB is non-empty, then hands both to recogniseSheet. A load
// failure returns before recognition with `reading` left default. The loader's own message is
// preferred, with a generic message naming the file as the fallback.
SheetOutcome readSheet(const RecognitionTemplate &tpl, const QString &fileA, const QString &fileB,
                       const RecognitionOptions &options)
{
    SheetOutcome outcome{fileA, fileB, {}, {}};
    const LoadedPicture a = loadPicture(fileA);
    if (a.status != LoadedPicture::Status::Loaded) {
        outcome.loadError = a.message.empty() ? "无法读取图片 " + utf8(QFileInfo(fileA).fileName()) : a.message;
        return outcome;
    }
    LoadedPicture b;
    if (!fileB.isEmpty()) {
        b = loadPicture(fileB);
        if (b.status != LoadedPicture::Status::Loaded) {
            outcome.loadError = b.message.empty() ? "无法读取图片 " + utf8(QFileInfo(fileB).fileName()) : b.message;
            return outcome;
        }
    }
    outcome.reading = recogniseSheet(tpl, a.image, fileB.isEmpty() ? nullptr : &b.image, options);
    return outcome;
}

JsonValue frameJson(const TableFrame &f)
{
    return JsonValue::object().add("T", f.T).add("Bm", f.Bm).add("L", f.L).add("R", f.R);
}

// The frame's corners on a photograph: top-left, top-right, bottom-right, bottom-left.
JsonValue cornersJson(const std::array<PointF, 4> &corners)
{
    JsonValue list = JsonValue::array();
    for (const PointF &p : corners) {
        JsonValue point = JsonValue::array();
        // Coordinates are rounded to one decimal place, e.g. 123.456 becomes round(1234.56) / 10 =
        // 123.5.
        point.push(std::round(p.x * 10) / 10);
        point.push(std::round(p.y * 10) / 10);
        list.push(std::move(point));
    }
    return list;
}

QImage toQImage(const GreyImage &image)
{
    // Copies row by row because a QImage scan line is padded to a multiple of 4 bytes, e.g. width
    // 10 has 12-byte lines, so one bulk copy would misalign the rows.
    QImage q(image.width, image.height, QImage::Format_Grayscale8);
    for (int y = 0; y < image.height; ++y)
        std::copy(image.row(y), image.row(y) + image.width, q.scanLine(y));
    return q;
}

// The review entry of one sheet; writes the crops of its doubtful boxes into `cropsDir`.
JsonValue reviewOf(const SheetOutcome &s, int number, const RecognitionTemplate &tpl, const QString &cropsDir,
                   std::string &cropError)
{
    const SheetReading &r = s.reading;
    JsonValue sheet = JsonValue::object().add("file", s.fileA.toStdU16String());
    if (!s.fileB.isEmpty())
        sheet.add("fileB", s.fileB.toStdU16String());
    const bool ok = s.loadError.empty() && r.ok;
    sheet.add("ok", ok);
    // A sheet that failed to load has no reading, so its entry holds only the file names, ok and
    // the load message.
    if (!s.loadError.empty()) {
        sheet.add("reason", JsonValue::fromUtf8("load")).add("message", JsonValue::fromUtf8(s.loadError));
        return sheet;
    }
    // Side A's geometry is written even when recognition failed, so the review shows how far the
    // sheet got.
    sheet.add("angle", r.sideA.angle).add("frame", frameJson(r.sideA.frame));
    sheet.add("layoutSimilarity", r.sideA.layoutSimilarity).add("outlinesFound", r.sideA.outlinesFound);
    if (r.sideA.photograph)
        sheet.add("photograph", true).add("corners", cornersJson(r.sideA.corners));
    if (!s.fileB.isEmpty()) {
        sheet.add("angleB", r.sideB.angle).add("frameB", frameJson(r.sideB.frame));
        sheet.add("layoutSimilarityB", r.sideB.layoutSimilarity).add("outlinesFoundB", r.sideB.outlinesFound);
    }
    if (!r.ok) {
        std::string message = sheetProblemMessage(r);
        if (!s.fileB.isEmpty())
            message = (r.problemSide == Side::A ? "A面：" : "B面：") + message;
        sheet.add("reason", JsonValue::fromUtf8(sheetProblemCode(r.problem)))
            .add("message", JsonValue::fromUtf8(message));
        return sheet;
    }
    JsonValue doubtful = JsonValue::array();
    const auto &outputs = tpl.content().outputItems;
    for (const DoubtfulMark &m : r.doubtful) {
        // Indices are written one-based, so output index 0 appears as 1 here and as o1 in the crop
        // file name.
        JsonValue d = JsonValue::object()
                          .add("output", m.output + 1)
                          .add("outputName", outputs[m.output].name)
                          .add("item", m.item + 1)
                          .add("point", m.point + 1)
                          .add("side", JsonValue::fromUtf8(m.side == Side::A ? "A" : "B"))
                          .add("value", m.value)
                          .add("marked", m.marked)
                          .add("inkRatio", m.inkRatio)
                          .add("blankInkRatio", m.blankInkRatio)
                          .add("darkness", m.darkness)
                          .add("confidence", m.confidence);
        // A crop is saved only when a crops directory was given and the mark carries a crop;
        // keepCrops was set from that same option.
        if (!cropsDir.isEmpty() && !m.crop.isNull()) {
            // For example, sheet 3 with output index 1, item 0, side B and point 4 gives
            // sheet3-o2-i1-b5.png.
            const QString name = QStringLiteral("sheet%1-o%2-i%3-%4%5.png")
                                     .arg(number)
                                     .arg(m.output + 1)
                                     .arg(m.item + 1)
                                     .arg(QChar(m.side == Side::A ? u'a' : u'b'))
                                     .arg(m.point + 1);
            if (toQImage(m.crop).save(QDir(cropsDir).filePath(name), "PNG"))
                d.add("crop", name.toStdU16String());
            else if (cropError.empty())
                cropError = "cannot write " + utf8(QDir(cropsDir).filePath(name));
        }
        doubtful.push(std::move(d));
    }
    sheet.add("line", r.line)
        .add("itemsWithSeveralMarks", r.itemsWithSeveralMarks)
        .add("doubtful", std::move(doubtful));
    JsonValue notes = JsonValue::array();
    for (const std::u16string &note : r.notes)
        notes.push(note);
    sheet.add("notes", std::move(notes));
    return sheet;
}

std::vector<std::uint8_t> bytesOf(const std::string &text)
{
    return {text.begin(), text.end()};
}

} // namespace

int runRecognise(const QStringList &args, std::ostream &out, std::ostream &err)
{
    Arguments a;
    // Usage problems return status 2 through usageError.
    if (const auto problem = parse(args, a))
        return usageError(err, *problem);

    TplFile file;
    TemplateContent content;
    if (!file.read(toPath(a.templatePath), content)) {
        err << file.errorString() << '\n';
        return 1;
    }
    std::string error;
    const std::optional<RecognitionTemplate> tpl = RecognitionTemplate::prepare(std::move(content), error);
    if (!tpl) {
        err << utf8(a.templatePath) << ": " << error << '\n';
        return 1;
    }
    // Pictures must come in pairs exactly when the template has a secondary table; a mismatch is
    // treated as a usage error with status 2.
    if (a.twoSided != tpl->twoSided()) {
        err << (tpl->twoSided() ? "模板有副表格：请用 --two-sided 成对给出 A、B 两面的图片\n"
                                : "模板没有副表格：不能使用 --two-sided\n");
        return 2;
    }
    // For ballots, each output item's values must be single characters; the first offending value
    // is named and nothing is read.
    if (a.ballots) {
        const std::u16string problem = ballotValueProblem(tpl->content().outputItems);
        if (!problem.empty()) {
            err << "选票的每个识别项只能输出一个字符，但" << QString::fromStdU16String(problem).toStdString()
                << "不是一个字符\n";
            return 1;
        }
    }
    // mkpath also succeeds when the directory already exists, so an existing crops directory can
    // be reused.
    if (!a.cropsDir.isEmpty() && !QDir().mkpath(a.cropsDir)) {
        err << "cannot create " << utf8(a.cropsDir) << '\n';
        return 1;
    }

    // Sheets are taken in turn by the workers; each result has its own slot, so the
    // output order is the order of the pictures whatever the number of workers.
    const int sheets = a.twoSided ? int(a.images.size() / 2) : int(a.images.size());
    std::vector<SheetOutcome> outcomes(static_cast<std::size_t>(sheets));
    std::atomic<int> next{0};
    RecognitionOptions options;
    options.keepCrops = !a.cropsDir.isEmpty();
    options.ballots = a.ballots;
    auto work = [&] {
        // next++ is atomic, so each index goes to exactly one worker; a worker stops once it draws
        // an index past the last sheet.
        for (int n = next++; n < sheets; n = next++) {
            const QString fileA = a.twoSided ? a.images[2 * n] : a.images[n];
            const QString fileB = a.twoSided ? a.images[2 * n + 1] : QString();
            // An exception while reading one sheet becomes that sheet's load error, so the other
            // sheets and workers carry on.
            try {
                outcomes[n] = readSheet(*tpl, fileA, fileB, options);
            } catch (const std::exception &) { // memory running out on a huge picture
                outcomes[n] =
                    SheetOutcome{fileA, fileB, "内存不足，无法读取图片 " + utf8(QFileInfo(fileA).fileName()), {}};
            }
        }
    };
    // Uses --jobs or else the hardware concurrency, which may be 0 and is then raised to 1, and
    // never more threads than sheets. For example, 8 cores and 3 sheets run 3 workers, counting
    // the calling thread. `sheets` is at least 1 because parse requires a picture.
    const int jobs = std::clamp(a.jobs > 0 ? a.jobs : int(std::thread::hardware_concurrency()), 1, sheets);
    std::vector<std::thread> workers;
    for (int j = 1; j < jobs; ++j)
        workers.emplace_back(work);
    // The calling thread is one of the workers, so only jobs - 1 extra threads were started.
    work();
    for (std::thread &w : workers)
        w.join();

    std::string lines;
    JsonValue review = JsonValue::array();
    bool allRead = true;
    std::string cropError;
    for (int n = 0; n < sheets; ++n) {
        const SheetOutcome &s = outcomes[n];
        const bool ok = s.loadError.empty() && s.reading.ok;
        allRead = allRead && ok;
        // A sheet that was not read contributes an empty line, so line n still matches sheet n.
        lines += ok ? QString::fromStdU16String(s.reading.line).toStdString() : std::string();
        lines += '\n';
        review.push(reviewOf(s, n + 1, *tpl, a.cropsDir, cropError));
        if (!ok) {
            err << utf8(s.fileA) << ": " << (s.loadError.empty() ? sheetProblemMessage(s.reading) : s.loadError)
                << '\n';
        }
    }
    // A crop that could not be written fails the run before either the review or the lines are
    // written.
    if (!cropError.empty()) {
        err << cropError << '\n';
        return 1;
    }
    if (!a.reviewPath.isEmpty()) {
        const JsonValue document =
            JsonValue::object().add("template", a.templatePath.toStdU16String()).add("sheets", std::move(review));
        // The review is indented JSON with a trailing newline, and it is written before the lines.
        if (!writeFileAtomically(toPath(a.reviewPath), bytesOf(document.toIndented() + "\n"))) {
            err << "cannot write " << utf8(a.reviewPath) << '\n';
            return 1;
        }
    }
    if (a.outPath.isEmpty()) {
        out << lines;
    } else if (!writeFileAtomically(toPath(a.outPath), bytesOf(lines))) {
        err << "cannot write " << utf8(a.outPath) << '\n';
        return 1;
    }
    // The exception to "1: nothing written": the lines of the sheets that were read are
    // written (an empty line for each sheet that was not, so that lines and pictures stay
    // aligned), and 1 says that some sheet, named above and in the review, was not read.
    return allRead ? 0 : 1;
}

} // namespace stenvo::cli
