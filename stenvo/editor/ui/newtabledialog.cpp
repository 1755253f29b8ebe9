/*
 * Collects a new table's pictures and fields. Each import button loads an image into m_pictureA or
 * m_pictureB and shows a stretched grey preview. accept keeps the dialog open until the needed
 * pictures are loaded and pass checkNewTablePictures, discarding the ones that fail. After exec()
 * the caller reads fields() and the pictures.
 */
#include "newtabledialog.h"

#include "dialogbuttons.h"
#include "newtablepictures.h"

#include "imaging/qt/pictureloader.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QVBoxLayout>

namespace stenvo {

namespace {

// Every preview is a fixed 220×300 framed box. The object name lets the box be found by name.
QLabel *previewBox(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFixedSize(220, 300);
    label->setFrameShape(QFrame::Box);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

NewTableDialog::NewTableDialog(QWidget *parent)
    : QDialog(parent)
    , m_previewA(previewBox(this, "previewA"))
    , m_previewB(previewBox(this, "previewB"))
    , m_hasSecondary(new QCheckBox(QStringLiteral("识别副表格"), this))
    , m_name(new QLineEdit(this))
    , m_description(new QPlainTextEdit(this))
    , m_matchType(new QLineEdit(this))
    , m_templateNumber(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("插入表格..."));
    m_hasSecondary->setObjectName(QStringLiteral("hasSecondary"));
    m_name->setObjectName(QStringLiteral("name"));
    m_description->setFixedHeight(60);
    auto *importA = new QPushButton(QStringLiteral("导入主表格图片(A)"), this);
    auto *importB = new QPushButton(QStringLiteral("导入副表格图片(B)"), this);
    connect(importA, &QPushButton::clicked, this, [this] { choosePicture(Side::A); });
    connect(importB, &QPushButton::clicked, this, [this] { choosePicture(Side::B); });

    auto *pictures = new QGridLayout;
    pictures->addWidget(m_previewA, 0, 0);
    pictures->addWidget(m_previewB, 0, 1);
    pictures->addWidget(importA, 1, 0);
    pictures->addWidget(importB, 1, 1);
    auto *form = new QFormLayout;
    form->addRow(m_hasSecondary);
    form->addRow(QStringLiteral("表格名称："), m_name);
    form->addRow(QStringLiteral("描述："), m_description);
    form->addRow(QStringLiteral("匹配类型："), m_matchType);
    form->addRow(QStringLiteral("模板序号："), m_templateNumber);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(pictures);
    layout->addLayout(form);
    layout->addWidget(okCancelButtons(this));
}

void NewTableDialog::choosePicture(Side side)
{
    QFileDialog dialog(this,
                       side == Side::A ? QStringLiteral("导入主表格图片(A)") : QStringLiteral("导入副表格图片(B)"));
    dialog.setNameFilters(pictureNameFilters());
    dialog.setDefaultSuffix(QStringLiteral("image"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        loadPicture(side, dialog.selectedFiles().first());
}

bool NewTableDialog::loadPicture(Side side, const QString &path)
{
    // A failed load shows its message and leaves the previous picture and preview of that side in
    // place.
    LoadedPicture loaded = stenvo::loadPicture(path);
    if (loaded.status != LoadedPicture::Status::Loaded) {
        QMessageBox::information(this, QStringLiteral("提示"),
                                 QString::fromStdString(pictureLoadMessage(loaded, path)));
        return false;
    }
    // The reference picks the side's member, so one path serves both sides.
    std::optional<GreyImage> &picture = side == Side::A ? m_pictureA : m_pictureB;
    picture = std::move(loaded.image);
    showPreview(side == Side::A ? m_previewA : m_previewB, *picture);
    return true;
}

void NewTableDialog::showPreview(QLabel *preview, const GreyImage &image)
{
    // The QImage wraps the grey bytes without copying, with bytes per line equal to the width at
    // one byte per pixel. scaled() makes a new image, and the preview stretches it to the box,
    // ignoring the aspect ratio.
    const QImage grey(image.pixels.data(), image.width, image.height, image.width, QImage::Format_Grayscale8);
    preview->setPixmap(
        QPixmap::fromImage(grey.scaled(preview->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

NewTableFields NewTableDialog::fields() const
{
    NewTableFields f;
    f.name = m_name->text().toStdU16String();
    f.description = m_description->toPlainText().toStdU16String();
    f.matchType = m_matchType->text().toStdU16String();
    f.templateNumber = m_templateNumber->text().toStdU16String();
    f.hasSecondary = m_hasSecondary->isChecked();
    return f;
}

void NewTableDialog::accept()
{
    const bool twoSided = m_hasSecondary->isChecked();
    // OK without the needed pictures does nothing, with no message. Picture B is required only
    // when "识别副表格" is checked; otherwise a loaded B is ignored and nullptr is passed.
    if (!m_pictureA || (twoSided && !m_pictureB))
        return;
    // Same busy indicator as in MainWindow::newTable, painted before the blocking check.
    QProgressDialog progress(QStringLiteral("正在分析答题卡图片..."), QString(), 0, 0, this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.show();
    QApplication::processEvents();
    const NewTableCheck check = checkNewTablePictures(*m_pictureA, twoSided ? &*m_pictureB : nullptr);
    progress.close();
    if (!check.ok) {
        // The picture that failed is discarded, both after the shape check.
        QMessageBox::information(this, QStringLiteral("提示"), QString::fromStdString(pictureCheckMessage(check)));
        // Each preview is cleared together with its picture, so a box never shows an image that
        // was discarded.
        if (!check.message.empty()) {
            m_pictureA.reset();
            m_pictureB.reset();
            m_previewA->clear();
            m_previewB->clear();
        } else if (check.failedSide == Side::A) {
            m_pictureA.reset();
            m_previewA->clear();
        } else {
            m_pictureB.reset();
            m_previewB->clear();
        }
        return;
    }
    QMessageBox::information(this, QStringLiteral("提示"), QStringLiteral("导入答题卡图片成功。"));
    // Only a passed check closes the dialog as accepted.
    QDialog::accept();
}

} // namespace stenvo
