#pragma once

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;

namespace quorvel {

/// "添加考核对象": a box for typed or pasted evaluatee names, one per line.
class TAddCPDxForm : public QDialog
{
    Q_OBJECT

public:
    explicit TAddCPDxForm(QWidget *parent = nullptr);

    QPlainTextEdit *namesEdit() const { return m_names; }
    /// The names of the box (an empty line is an evaluatee without a name).
    QStringList names() const;

private:
    QPlainTextEdit *m_names;
};

} // namespace quorvel
