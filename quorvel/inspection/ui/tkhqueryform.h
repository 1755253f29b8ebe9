#pragma once

#include "inspection/eventcondition.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;

namespace quorvel {

/// "查找考察考核": the event search dialog of the evaluation and recommendation lists. After
/// "查找" the caller reads condition() (empty when nothing was filled) and adds its own
/// restriction on the kind of event.
class TKhQueryForm : public QDialog
{
    Q_OBJECT

public:
    explicit TKhQueryForm(QWidget *parent = nullptr);

    /// Runs the dialog modally: the condition after "查找", nothing when it was cancelled.
    static std::optional<EventCondition> ask(QWidget *parent);

    EventSearchFields fields() const;
    EventCondition condition() const { return buildEventCondition(fields()); }

    QCheckBox *fromCheck() const { return m_useFrom; }
    QCheckBox *toCheck() const { return m_useTo; }
    QDateEdit *fromEdit() const { return m_from; }
    QDateEdit *toEdit() const { return m_to; }
    QComboBox *kindBox() const { return m_kind; }
    QLineEdit *nameEdit() const { return m_name; }
    QLineEdit *personEdit() const { return m_person; }

private:
    QCheckBox *m_useFrom;
    QCheckBox *m_useTo;
    QDateEdit *m_from;
    QDateEdit *m_to;
    QComboBox *m_kind;
    QLineEdit *m_name;
    QLineEdit *m_person;
};

} // namespace quorvel
