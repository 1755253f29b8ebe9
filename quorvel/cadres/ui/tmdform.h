#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace quorvel {

/// "名单": a pasted list of names. "格式整理" puts one name on each line; "确定" does the same
/// and confirms.
class TMdForm : public QDialog
{
    Q_OBJECT

public:
    explicit TMdForm(QWidget *parent = nullptr);

    QString names() const;
    QPlainTextEdit *textEdit() const { return m_text; }

public slots:
    void tidy();

private:
    QPlainTextEdit *m_text;
};

} // namespace quorvel
