#pragma once

#include "ballots/ballotpaste.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;

namespace quorvel {

/// "机读卡粘贴": collects pasted card-reader lines, the positions to read and where the rater
/// category comes from. "确 定" refuses without lines or positions.
class TForm5 : public QDialog
{
    Q_OBJECT

public:
    explicit TForm5(QWidget *parent = nullptr);

    void setPositionsRule(const QString &rule);
    QString positionsRule() const;
    QStringList lines() const;
    BallotPaste::CategoryChoice categoryChoice() const;

    QPlainTextEdit *linesEdit() const { return m_lines; }
    QLineEdit *positionsEdit() const { return m_positions; }

public Q_SLOTS:
    void accept() override;

private:
    QPlainTextEdit *m_lines;
    QLineEdit *m_positions;
    QRadioButton *m_fixed;
    QRadioButton *m_fromLine;
    QComboBox *m_category;
    QSpinBox *m_position;
};

} // namespace quorvel
