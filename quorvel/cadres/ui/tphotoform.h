#pragma once

#include <QByteArray>
#include <QDialog>
#include <QImage>

#include <array>

class QLabel;
class QPushButton;

namespace quorvel {

/// "照片设置": shows a person's photo; "导 入" reads a .jpg/.jpeg/.bmp file and scales it into
/// 240 × 300, "导 出" saves the shown picture, "清 除" removes it, "确 定" hands back the JPEG
/// (empty for none).
class TPhotoForm : public QDialog
{
    Q_OBJECT

public:
    explicit TPhotoForm(QWidget *parent = nullptr);

    void setPhoto(const QByteArray &jpeg, const QString &personName);
    /// Viewing and "导 出" are always allowed; "导 入", "清 除" and "确 定" only with this.
    void setChangeAllowed(bool allowed);
    bool changeAllowed() const;
    /// The picture as stored: JPEG bytes, empty for none.
    QByteArray photo() const { return m_jpeg; }

    /// Imports a picture file; false when it cannot be read.
    bool importFile(const QString &path);
    bool exportFile(const QString &path) const;
    void clearPhoto();

private:
    void showPicture();

    QLabel *m_picture;
    std::array<QPushButton *, 3> m_changeButtons{};
    QByteArray m_jpeg;
    QString m_personName;
};

} // namespace quorvel
