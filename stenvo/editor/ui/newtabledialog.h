#pragma once

#include "newtable.h"

#include "imaging/greyimage.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace stenvo {

// "插入表格...": the side pictures with previews and the table's texts. OK checks the
// pictures (frame found, same shape on both sides) before the dialog closes.
class NewTableDialog : public QDialog
{
    Q_OBJECT

public:
    explicit NewTableDialog(QWidget *parent = nullptr);

    // Loads a side picture as the import buttons do; false when it does not load.
    bool loadPicture(Side side, const QString &path);

    NewTableFields fields() const;
    const GreyImage &pictureA() const { return *m_pictureA; }
    const GreyImage *pictureB() const { return m_pictureB && fields().hasSecondary ? &*m_pictureB : nullptr; }

    void accept() override;

private:
    void choosePicture(Side side);
    void showPreview(QLabel *preview, const GreyImage &image);

    std::optional<GreyImage> m_pictureA;
    std::optional<GreyImage> m_pictureB;
    QLabel *m_previewA;
    QLabel *m_previewB;
    QCheckBox *m_hasSecondary;
    QLineEdit *m_name;
    QPlainTextEdit *m_description;
    QLineEdit *m_matchType;
    QLineEdit *m_templateNumber;
};

} // namespace stenvo
