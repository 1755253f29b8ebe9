/*
 * Keeps the scanner program's command in a registry setting and starts it as a detached process,
 * returning a refusal when it cannot be launched.
 */
#include "scannerprogram.h"

#include "core/registry.h"

#include <QProcess>

namespace quorvel::ScannerProgram {

namespace {
const QString kSetting = QStringLiteral("ScannerCommand");
}

QString command()
{
    const QString stored = RegRead(kSetting).trimmed();
    // A blank or whitespace-only setting falls back to the default.
    return stored.isEmpty() ? QStringLiteral("Optivane.exe") : stored;
}

void setCommand(const QString &command)
{
    RegWrite(kSetting, command);
}

Outcome start()
{
    const QString text = command();
    // splitCommand honours quotes, so a path with spaces must be quoted. The first part is the
    // program and the rest are arguments; an empty command is refused.
    QStringList parts = QProcess::splitCommand(text);
    if (!parts.isEmpty()) {
        const QString program = parts.takeFirst();
        if (QProcess::startDetached(program, parts))
            return Outcome::success();
    }
    return Outcome::refused(QStringLiteral("无法启动扫描仪识别程序“%1”，请检查设置中的命令。").arg(text));
}

} // namespace quorvel::ScannerProgram
