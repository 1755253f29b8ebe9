/*
 * Holds one photo as JPEG bytes in m_jpeg and shows it in a fixed 240 × 300 label. setPhoto,
 * import and clear each replace m_jpeg and then call showPicture, so the label is always redrawn
 * from the stored bytes. Export decodes those bytes again and writes a file. The import, clear and
 * OK buttons are kept as a group so setChangeAllowed can switch them together.
 */
#include "tphotoform.h"

#include "cadres/photoscale.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel {

TPhotoForm::TPhotoForm(QWidget *parent)
    : QDialog(parent)
    , m_picture(new QLabel(this))
{
    setWindowTitle(QStringLiteral("照片设置"));
    auto *layout = new QHBoxLayout(this);
    m_picture->setFixedSize(240, 300);
    m_picture->setFrameShape(QFrame::Box);
    m_picture->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_picture);
    auto *buttons = new QVBoxLayout;
    auto *importButton = new QPushButton(QStringLiteral("导 入"), this);
    auto *exportButton = new QPushButton(QStringLiteral("导 出"), this);
    auto *clearButton = new QPushButton(QStringLiteral("清 除"), this);
    auto *ok = new QPushButton(QStringLiteral("确 定"), this);
    auto *cancel = new QPushButton(QStringLiteral("取 消"), this);
    // These three are the buttons setChangeAllowed toggles; changeAllowed reads the first of them,
    // the import button.
    m_changeButtons = {importButton, clearButton, ok};
    for (QPushButton *b : {importButton, exportButton, clearButton, ok, cancel}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(importButton, &QPushButton::clicked, this, [this] {
        const QString path =
            QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("图片文件 (*.jpg *.jpeg *.bmp)"));
        if (!path.isEmpty())
            importFile(path);
    });
    // Nothing is exported when no photo is stored; the suggested file name is the person's name
    // plus ".bmp".
    connect(exportButton, &QPushButton::clicked, this, [this] {
        if (m_jpeg.isEmpty())
            return;
        const QString path = QFileDialog::getSaveFileName(this, QString(), m_personName + QStringLiteral(".bmp"),
                                                          QStringLiteral("图片文件 (*.bmp *.jpg)"));
        if (!path.isEmpty())
            exportFile(path);
    });
    connect(clearButton, &QPushButton::clicked, this, &TPhotoForm::clearPhoto);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TPhotoForm::setChangeAllowed(bool allowed)
{
    for (QPushButton *b : m_changeButtons)
        b->setEnabled(allowed);
}

bool TPhotoForm::changeAllowed() const
{
    // Since setChangeAllowed always sets all three buttons together, the import button's state
    // stands for the whole group.
    return m_changeButtons.front()->isEnabled();
}

void TPhotoForm::setPhoto(const QByteArray &jpeg, const QString &personName)
{
    m_jpeg = jpeg;
    m_personName = personName;
    showPicture();
}

bool TPhotoForm::importFile(const QString &path)
{
    const QImage image(path);
    if (image.isNull())
        return false;
    // m_jpeg is replaced only when the file decoded, so a failed import leaves the previous photo
    // in place.
    m_jpeg = photoToJpeg(image);
    showPicture();
    return true;
}

bool TPhotoForm::exportFile(const QString &path) const
{
    const QImage image = QImage::fromData(m_jpeg);
    // QImage::save picks the format from the path's suffix; the result is false if the stored
    // bytes do not decode or the write fails.
    return !image.isNull() && image.save(path);
}

void TPhotoForm::clearPhoto()
{
    m_jpeg.clear();
    showPicture();
}

void TPhotoForm::showPicture()
{
    QPixmap pixmap;
    // Empty bytes, or bytes that fail to load, leave a null pixmap, which blanks the label.
    if (!m_jpeg.isEmpty())
        pixmap.loadFromData(m_jpeg);
    m_picture->setPixmap(pixmap);
}

} // namespace quorvel
