#pragma once

#include <QDialog>

class QLabel;
class QRadioButton;

namespace quorvel {

/// "干部信息删除?": asks whether to delete a person completely or only remove him or her from
/// the current unit (preselected).
class TDelCadreForm : public QDialog
{
    Q_OBJECT

public:
    explicit TDelCadreForm(QWidget *parent = nullptr);

    void setPersonName(const QString &name);
    bool deleteCompletely() const;
    QRadioButton *completeChoice() const { return m_complete; }

private:
    QLabel *m_name;
    QRadioButton *m_complete;
    QRadioButton *m_removeOnly;
};

} // namespace quorvel
