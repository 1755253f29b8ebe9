/*
 * Supplies the new-table dialog's picture file filters and turns picture-load and table-check
 * results into user messages. A message carried by the result is returned as is. Otherwise a text
 * is built from the file name or from the failing side and stage. A success yields an empty
 * string.
 */
#include "newtablepictures.h"

#include <QFileInfo>

namespace stenvo {

namespace {

QString sideName(Side side)
{
    return side == Side::A ? QStringLiteral("主表格图片(A)") : QStringLiteral("副表格图片(B)");
}

} // namespace

QStringList pictureNameFilters()
{
    // The first entry joins every format, so the chooser can list all readable files at once.
    return {QStringLiteral("Supported files (*.bmp *.pcx *.tif *.tiff *.jpg *.jpeg *.png)"),
            QStringLiteral("bmp (*.bmp)"),
            QStringLiteral("pcx (*.pcx)"),
            QStringLiteral("tif (*.tif *.tiff)"),
            QStringLiteral("jpg (*.jpg *.jpeg)"),
            QStringLiteral("png (*.png)")};
}

std::string pictureLoadMessage(const LoadedPicture &picture, const QString &path)
{
    if (picture.status == LoadedPicture::Status::Loaded)
        return {};
    if (!picture.message.empty())
        return picture.message;
    // The fallback text names only the file name taken from the path, not the whole path.
    return QStringLiteral("无法读取图片 %1：文件不是程序能读的图片（BMP、PCX、TIFF、JPEG、PNG），或已经损坏。")
        .arg(QFileInfo(path).fileName())
        .toStdString();
}

std::string pictureCheckMessage(const NewTableCheck &check)
{
    if (check.ok)
        return {};
    if (!check.message.empty())
        return check.message;
    const QString side = sideName(check.failedSide);
    switch (check.failedStage) {
    case SideStage::Straighten:
        return QStringLiteral("%1上找不到表格线，无法拉正。请检查它是否为空白页，或扫描是否完整清晰。")
            .arg(side)
            .toStdString();
    case SideStage::Rotate:
        return QStringLiteral("%1无法转正。请把答题卡放正后重新扫描。").arg(side).toStdString();
    case SideStage::Frame:
        return QStringLiteral("%1上找不到表格边框。请检查它是否为空白页，或是否为答题卡的完整扫描。")
            .arg(side)
            .toStdString();
    // Load has no text of its own and falls through to the generic cannot-read message naming the
    // side.
    case SideStage::Load:
        break;
    }
    return QStringLiteral("无法读取%1。").arg(side).toStdString();
}

} // namespace stenvo
