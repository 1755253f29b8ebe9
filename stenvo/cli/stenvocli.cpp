/*
 * Dispatches stenvo-cli's commands and implements the smaller ones: dumping and rewriting
 * templates, analysing a picture through the side pipeline, detecting a frame, measuring one box,
 * and creating a new template from one or two pictures. Each command parses its own arguments. It
 * returns 2 through usageError on a usage problem, 1 when a file or picture step fails, and 0 on
 * success. The picture commands print one compact JSON line on out, with ok false, the stage and a
 * message when they stop early. The loader's messages also go to err.
 */
#include "stenvocli.h"

#include "documentjson.h"
#include "gridcommand.h"
#include "jsonvalue.h"
#include "recognisecommand.h"

#include "atomicfile.h"
#include "cstenvodoc.h"
#include "newtable.h"
#include "tplfile.h"
#include "imaging/boxmeasurement.h"
#include "imaging/framedetector.h"
#include "imaging/sidepipeline.h"
#include "imaging/qt/pictureloader.h"

#include <filesystem>
#include <optional>

namespace stenvo::cli {

namespace {

// kGridUsage is printed after these lines wherever the usage appears.
constexpr const char *kUsage =
    "usage:\n"
    "  stenvo-cli dump FILE.tpl\n"
    "  stenvo-cli rewrite IN.tpl OUT.tpl\n"
    "  stenvo-cli analyse PICTURE [--pcx OUT.pcx]\n"
    "  stenvo-cli frame PICTURE\n"
    "  stenvo-cli measure PICTURE y1 y2 x1 x2\n"
    "  stenvo-cli new --name NAME --side-a A.jpg [--side-b B.jpg] [--description T]\n"
    "                 [--match-type T] [--template-number T] OUT.tpl\n"
    "  stenvo-cli recognise TEMPLATE.tpl [--two-sided] [--ballots] IMAGE... [--out LINES.txt]\n"
    "                 [--review REVIEW.json] [--crops DIR] [--jobs N]\n"
    "      scans (BMP, JPEG, TIFF, PNG, PCX) or phone photographs of the sheets;\n"
    "      --ballots: one character per recognition item (# none, * several marks);\n"
    "      exit 0 every sheet read, 1 some sheet not read (the others' lines are\n"
    "      written, an empty line for each sheet not read), 2 usage\n";

} // namespace

// Shared with the recognise command. It prints this usage together with grid's, so every usage
// error shows the full command list.
int usageError(std::ostream &err, const std::string &problem)
{
    err << "stenvo-cli: " << problem << '\n' << kUsage << kGridUsage;
    return 2;
}

namespace {

int usage(std::ostream &err, const std::string &problem)
{
    return usageError(err, problem);
}

std::string utf8(const QString &text)
{
    return text.toStdString();
}

// Tells a stray option apart from a surplus positional argument; this includes a valued option
// given last without its value.
std::string unexpected(const QString &arg)
{
    if (arg.startsWith(u'-'))
        return "unknown option or missing value: " + utf8(arg);
    return "unexpected argument: " + utf8(arg);
}

std::filesystem::path toPath(const QString &path)
{
    return std::filesystem::path(path.toStdU16String());
}

// Takes the object by value and returns it with the four frame edges appended, so callers can
// start from a fresh object or from one that already has members.
JsonValue frameMembers(JsonValue object, const TableFrame &f)
{
    return object.add("T", f.T).add("Bm", f.Bm).add("L", f.L).add("R", f.R);
}

// Loads a picture; on failure says why on stderr where the loader knows it.
bool loadOrExplain(const QString &path, LoadedPicture &picture, std::ostream &err)
{
    // The message is printed whenever the loader set one, even when the picture did load.
    picture = loadPicture(path);
    if (!picture.message.empty())
        err << picture.message << '\n';
    return picture.status == LoadedPicture::Status::Loaded;
}

// The sentence for a picture that stopped at `stage` (a stage name of sideStageName, or
// "load" / "reload").
std::string stageMessage(const std::string &stage)
{
    if (stage == "load")
        return "无法读取图片";
    if (stage == "straighten")
        return "图片上找不到表格：没有足够长的表格线（空白页，或对比度太低）";
    if (stage == "rotate")
        return "无法旋转图片";
    if (stage == "frame")
        return "找不到表格边框";
    // Any other stage, including "reload", gets the sentence about the generated table image.
    return "无法读取生成的表格图像";
}

// An empty message falls back to the standard sentence for the stage.
JsonValue failure(const char *stage, const std::string &message = {})
{
    return JsonValue::object()
        .add("ok", false)
        .add("stage", JsonValue::fromUtf8(stage))
        .add("message", JsonValue::fromUtf8(message.empty() ? stageMessage(stage) : message));
}

int dump(const QStringList &args, std::ostream &out, std::ostream &err)
{
    if (args.size() != 1)
        return usage(err, "dump takes one template file");
    TplFile file;
    TemplateContent content;
    if (!file.read(toPath(args[0]), content)) {
        err << file.errorString() << '\n';
        return 1;
    }
    out << documentToJson(content).toIndented() << '\n';
    return 0;
}

int rewrite(const QStringList &args, std::ostream &err)
{
    if (args.size() != 2)
        return usage(err, "rewrite takes an input and an output template file");
    TplFile file;
    TemplateContent content;
    // One TplFile does both steps, so errorString reports whichever one failed; the write is
    // skipped when the read fails.
    if (!file.read(toPath(args[0]), content) || !file.write(toPath(args[1]), content)) {
        err << file.errorString() << '\n';
        return 1;
    }
    return 0;
}

int analyse(const QStringList &args, std::ostream &out, std::ostream &err)
{
    QString picture;
    std::optional<QString> pcxPath;
    // --pcx takes the next argument; the first non-option argument is the picture, and any further
    // argument is a usage error.
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == u"--pcx" && i + 1 < args.size())
            pcxPath = args[++i];
        else if (picture.isEmpty() && !args[i].startsWith(u'-'))
            picture = args[i];
        else
            return usage(err, unexpected(args[i]));
    }
    if (picture.isEmpty())
        return usage(err, "analyse needs a picture");

    LoadedPicture loaded;
    if (!loadOrExplain(picture, loaded, err)) {
        out << failure("load", loaded.message).toCompact() << '\n';
        return 1;
    }
    // The image is moved into prepareSide; `loaded` is not used after this.
    const PreparedSide side = prepareSide(std::move(loaded.image));
    if (!side.ok) {
        out << failure(sideStageName(side.failedStage)).toCompact() << '\n';
        return 1;
    }
    // The PCX file is written only after the pipeline succeeded, so a failed analysis writes no
    // file.
    if (pcxPath && !writeFileAtomically(toPath(*pcxPath), encodeSide(side.image))) {
        err << "cannot write " << utf8(*pcxPath) << '\n';
        return 1;
    }
    // Prints ok, angle and the frame edges T, Bm, L, R in that order on one line.
    out << frameMembers(JsonValue::object().add("ok", true).add("angle", side.skewAngle), side.frame).toCompact()
        << '\n';
    return 0;
}

int frame(const QStringList &args, std::ostream &out, std::ostream &err)
{
    if (args.size() != 1)
        return usage(err, "frame takes one picture");
    LoadedPicture loaded;
    if (!loadOrExplain(args[0], loaded, err)) {
        out << failure("load").toCompact() << '\n';
        return 1;
    }
    const FrameDetection detection = detectFrame(loaded.image);
    out << frameMembers(JsonValue::object().add("ok", detection.ok), detection.frame).toCompact() << '\n';
    // The frame edges are printed even when detection fails, and the exit status follows
    // detection.ok.
    return detection.ok ? 0 : 1;
}

int measure(const QStringList &args, std::ostream &out, std::ostream &err)
{
    if (args.size() != 5)
        return usage(err, "measure takes a picture and four box edges");
    // The four numbers are taken in the order y1 y2 x1 x2 and passed to PixelBox in that same
    // order.
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = args[i + 1].toInt(&ok);
        if (!ok)
            return usage(err, "not a whole number of pixels: " + utf8(args[i + 1]));
    }
    LoadedPicture loaded;
    if (!loadOrExplain(args[0], loaded, err)) {
        out << failure("load").toCompact() << '\n';
        return 1;
    }
    const BoxMeasurement m = measureBox(loaded.image, PixelBox{values[0], values[1], values[2], values[3]});
    // The ratios appear only when the measurement produced a result; the command exits 0 either
    // way.
    JsonValue result = JsonValue::object().add("result", m.result).add("outlineClean", m.outlineClean);
    if (m.result) {
        result.add("inkRatio", m.inkRatio)
            .add("largestBlobRatio", m.largestBlobRatio)
            .add("widestBlobRatio", m.widestBlobRatio);
    }
    out << result.toCompact() << '\n';
    return 0;
}

int newTable(const QStringList &args, std::ostream &out, std::ostream &err)
{
    NewTableFields fields;
    QString sideA, sideB, output;
    bool named = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == u"--name" && hasValue) {
            fields.name = args[++i].toStdU16String();
            named = true;
        } else if (arg == u"--side-a" && hasValue) {
            sideA = args[++i];
        } else if (arg == u"--side-b" && hasValue) {
            sideB = args[++i];
        } else if (arg == u"--description" && hasValue) {
            fields.description = args[++i].toStdU16String();
        } else if (arg == u"--match-type" && hasValue) {
            fields.matchType = args[++i].toStdU16String();
        } else if (arg == u"--template-number" && hasValue) {
            fields.templateNumber = args[++i].toStdU16String();
        } else if (output.isEmpty() && !arg.startsWith(u'-')) {
            output = arg;
        } else {
            return usage(err, unexpected(arg));
        }
    }
    // A separate flag is needed because --name may be given an empty string, which still counts as
    // named.
    if (!named)
        return usage(err, "new needs --name");
    if (sideA.isEmpty())
        return usage(err, "new needs --side-a");
    if (output.isEmpty())
        return usage(err, "new needs an output template file");
    // The template gets a second side only when --side-b was given.
    fields.hasSecondary = !sideB.isEmpty();

    // Prints the failure as JSON naming the side and the stage, falling back to the stage's
    // sentence when there is no message, and returns exit status 1.
    auto sideFailure = [&](const char *side, const char *stage, const std::string &message = {}) {
        out << JsonValue::object()
                   .add("ok", false)
                   .add("side", JsonValue::fromUtf8(side))
                   .add("stage", JsonValue::fromUtf8(stage))
                   .add("message", JsonValue::fromUtf8(message.empty() ? stageMessage(stage) : message))
                   .toCompact()
            << '\n';
        return 1;
    };
    LoadedPicture pictureA;
    if (!loadOrExplain(sideA, pictureA, err))
        return sideFailure("A", "load", pictureA.message);
    LoadedPicture pictureB;
    if (fields.hasSecondary) {
        if (!loadOrExplain(sideB, pictureB, err))
            return sideFailure("B", "load", pictureB.message);
    }
    const GreyImage *b = fields.hasSecondary ? &pictureB.image : nullptr;

    // The dialog's check before it closes, then the command as after the dialog.
    const NewTableCheck check = checkNewTablePictures(pictureA.image, b);
    if (!check.ok) {
        if (!check.message.empty())
            err << check.message << '\n';
        return sideFailure(check.failedSide == Side::A ? "A" : "B", sideStageName(check.failedStage), check.message);
    }
    CStenvoDoc doc;
    // A failure of createNewTable is reported as the reload stage on side A.
    if (!createNewTable(doc, fields, pictureA.image, b))
        return sideFailure("A", "reload");
    std::string error;
    if (!doc.save(toPath(output), error)) {
        err << error << '\n';
        return 1;
    }
    JsonValue result = JsonValue::object().add("ok", true);
    // The frames are read back from the document's sheets after it was saved.
    result.add("sideA", frameMembers(JsonValue::object(), doc.sheet(Side::A).frame));
    if (fields.hasSecondary)
        result.add("sideB", frameMembers(JsonValue::object(), doc.sheet(Side::B).frame));
    out << result.toCompact() << '\n';
    return 0;
}

} // namespace

int runStenvoCli(const QStringList &arguments, std::ostream &out, std::ostream &err)
{
    if (arguments.isEmpty())
        return usage(err, "no command given");
    const QString command = arguments.first();
    const QStringList rest = arguments.mid(1);
    // Help goes to out with status 0, unlike usage errors, which go to err with status 2.
    if (command == u"--help" || command == u"-h") {
        out << kUsage << kGridUsage;
        return 0;
    }
    if (command == u"dump")
        return dump(rest, out, err);
    if (command == u"rewrite")
        return rewrite(rest, err);
    if (command == u"analyse")
        return analyse(rest, out, err);
    if (command == u"frame")
        return frame(rest, out, err);
    if (command == u"measure")
        return measure(rest, out, err);
    if (command == u"new")
        return newTable(rest, out, err);
    if (command == u"grid")
        return runGrid(rest, out, err);
    if (command == u"recognise")
        return runRecognise(rest, out, err);
    // An unknown command is a usage error with status 2.
    return usage(err, "unknown command: " + utf8(command));
}

} // namespace stenvo::cli
