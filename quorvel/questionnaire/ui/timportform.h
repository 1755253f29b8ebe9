#pragma once

#include "questionnaire/answerimport.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quorvel {

/// The import dialog "扫描仪分析数据导入": "分组名称", "导入文件" (read-only; a click opens the
/// file dialog) and "多选处理". "确定" closes with OK only when a file was chosen.
class TImportForm : public QDialog
{
    Q_OBJECT

public:
    explicit TImportForm(QWidget *parent = nullptr);

    /// The import the dialog describes, for the questionnaire `wjid`.
    AnswerImport::Request request(int wjid) const;

    QLineEdit *groupEdit() const { return m_group; }
    QLineEdit *fileEdit() const { return m_file; }
    QRadioButton *blankChoice() const { return m_blank; }
    QRadioButton *keepChoice() const { return m_keep; }
    QPushButton *okButton() const { return m_ok; }

    /// The open dialog; tests replace it.
    std::function<QString()> chooseFile;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_group;
    QLineEdit *m_file;
    QRadioButton *m_blank;
    QRadioButton *m_keep;
    QPushButton *m_ok;
};

} // namespace quorvel
