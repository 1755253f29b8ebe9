#pragma once

#include "forms/designerinput.h"
#include "forms/tcpitemdata.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QSpinBox;
class QTableWidget;

namespace quorvel {

/// The indicator dialog "测评指标": text, weight (whole number 0-999), option count (1-4) and
/// the option grid ("对应字符", "含义", "计分"). The caller fills it, runs it and reads item().
class TCpItemForm : public QDialog
{
    Q_OBJECT

public:
    explicit TCpItemForm(QWidget *parent = nullptr);

    /// Fills every field from a record.
    void setItem(const TCpItemData &item);
    /// The record as entered: the first option-count rows of the grid; an empty weight is 1.
    TCpItemData item() const;
    /// The fields as typed, for checkIndicatorInput().
    IndicatorInput input() const;
    /// "确定": refuses an indicator without text or a number field that holds no number, naming
    /// it; the dialog then stays open.
    void accept() override;
    /// A first-level entry of a two-level form: the weight box is disabled and emptied, and
    /// its hint reads "按二级指标自动计算权重".
    void setGroupMode(bool group);
    /// A group loaded from the database: only its name can change.
    void setNameOnly(bool nameOnly);

    QLineEdit *nameEdit() const { return m_name; }
    QLineEdit *weightEdit() const { return m_weight; }
    QSpinBox *optionCountBox() const { return m_optionCount; }
    QTableWidget *optionGrid() const { return m_grid; }

private:
    void showOptionRows(int count);

    QLineEdit *m_name;
    QLineEdit *m_weight;
    QLabel *m_weightHint;
    QSpinBox *m_optionCount;
    QTableWidget *m_grid;
};

} // namespace quorvel
