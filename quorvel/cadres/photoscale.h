#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace quorvel {

/// The size a person's photo is stored at: fitted into 240 × 300 keeping its proportions
/// (600 × 600 → 240 × 240, 480 × 300 → 240 × 150).
QSize photoStoredSize(QSize original);
/// The picture scaled to its stored size and encoded as JPEG; empty for a null image.
QByteArray photoToJpeg(const QImage &image);

} // namespace quorvel
