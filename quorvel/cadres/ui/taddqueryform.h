#pragma once

#include "cadres/conditionsearch.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace quorvel {

class Database;

/// "自定义条件": one user-defined condition: a field from the fixed list, an operator of the
/// field's kind and a value. "确 定" accepts a complete condition, otherwise "请正确填写条件!".
class TAddQueryForm : public QDialog
{
    Q_OBJECT

public:
    explicit TAddQueryForm(Database &source, QWidget *parent = nullptr);

    /// Clears the choices, as on every showing.
    void reset();
    CustomCondition condition() const;

    QComboBox *fieldBox() const { return m_field; }
    QComboBox *operatorBox() const { return m_operator; }
    QLineEdit *textEdit() const { return m_text; }
    QComboBox *listBox() const { return m_list; }
    QLineEdit *monthEdit() const { return m_month; }

public slots:
    void confirm();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fieldChanged();
    QString value() const;

    Database &m_source;
    QComboBox *m_field;
    QComboBox *m_operator;
    QLineEdit *m_text;
    QComboBox *m_list;
    QLineEdit *m_month;
};

} // namespace quorvel
