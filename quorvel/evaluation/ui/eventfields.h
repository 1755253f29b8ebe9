#pragma once

#include "core/ui/dateedit.h"
#include "evaluation/cpevent.h"

#include <QGroupBox>

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace quorvel {

class Database;

/// The box "测评基本信息" of the event window: name, date, kind, department, inspection group,
/// form chooser, ballots issued and received, and the valid and invalid ballot labels.
class EventFields : public QGroupBox
{
    Q_OBJECT

public:
    EventFields(const Database &db, QWidget *parent = nullptr);

    /// Shows the event's values; the form chooser lists the forms of its kind.
    void display(const CpEvent &event);
    /// The values typed in, over `event`'s others; *formName the chosen form.
    void readInto(CpEvent &event, QString *formName) const;
    /// The valid and invalid ballot labels of the event.
    void showBallotCounts(const CpEvent &event);
    void setUnit(const QString &name);
    void setEditable(bool editable);

    QLineEdit *nameEdit() const { return m_name; }
    DateEdit *dateEdit() const { return m_date; }
    QComboBox *kindBox() const { return m_kind; }
    QComboBox *formBox() const { return m_form; }
    QLineEdit *groupEdit() const { return m_khz; }
    QLineEdit *unitBox() const { return m_unit; }
    QSpinBox *issuedEdit() const { return m_outP; }
    QSpinBox *receivedEdit() const { return m_revP; }
    QLabel *validLabel() const { return m_validLabel; }
    QLabel *invalidLabel() const { return m_invalidLabel; }

Q_SIGNALS:
    /// The department box was clicked while it can be changed.
    void unitClicked();

private:
    void fillFormChooser();
    bool eventFilter(QObject *watched, QEvent *event) override;

    const Database &m_db;
    bool m_filling = false;
    QLineEdit *m_name;
    DateEdit *m_date;
    QComboBox *m_kind;
    QLineEdit *m_khz;
    QLineEdit *m_unit;
    QComboBox *m_form;
    QSpinBox *m_outP;
    QSpinBox *m_revP;
    QLabel *m_validLabel;
    QLabel *m_invalidLabel;
};

} // namespace quorvel
