#pragma once

#include <QString>

namespace quorvel {

/// The template last used for reading scans, offered again the next time.
QString lastRecognitionTemplate();
void setLastRecognitionTemplate(const QString &path);

} // namespace quorvel
