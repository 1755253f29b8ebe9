/*
 * Keeps the last template path under the registry value "RecognitionTemplate", through RegRead and
 * RegWrite.
 */
#include "recognitionsettings.h"

#include "core/registry.h"

namespace quorvel {

namespace {
const QString kValue = QStringLiteral("RecognitionTemplate");
}

QString lastRecognitionTemplate()
{
    return RegRead(kValue);
}

void setLastRecognitionTemplate(const QString &path)
{
    RegWrite(kValue, path);
}

} // namespace quorvel
