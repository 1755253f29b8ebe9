#pragma once

#include "ballots/ballotimport.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace quorvel {

/// "机读卡读入": the file and the choices of "读入文件". "确定" checks them in the dialog's order
/// and shows what is missing; the caller reads the file.
class TReadJdkForm : public QDialog
{
    Q_OBJECT

public:
    explicit TReadJdkForm(QWidget *parent = nullptr);

    /// Runs the dialog with `*path` proposed (when not empty); on "确定" gives the file and the
    /// choices and returns true.
    static bool ask(QWidget *parent, QString *path, BallotImportOptions *options);

    QString filePath() const;
    void setFilePath(const QString &path);
    BallotImportOptions options() const;

    QComboBox *categoryBox() const { return m_category; }
    QCheckBox *categoryColumnBox() const { return m_categoryColumn; }
    QRadioButton *replaceButton() const { return m_replace; }
    QRadioButton *skipInvalidButton() const { return m_skipInvalid; }

public Q_SLOTS:
    void accept() override;
    void chooseFile();

private:
    bool eventFilter(QObject *watched, QEvent *event) override;

    QLineEdit *m_path;
    QSpinBox *m_maxRows;
    QComboBox *m_category;
    QRadioButton *m_skipInvalid;
    QRadioButton *m_keepInvalid;
    QRadioButton *m_append;
    QRadioButton *m_replace;
    QCheckBox *m_categoryColumn;
};

} // namespace quorvel
