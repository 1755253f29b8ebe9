/*
 * Builds the event search dialog and turns its widgets into EventSearchFields. A date counts only
 * while its tick is set, the kind is the combo box text, and the two text fields are trimmed.
 * condition() feeds those fields to buildEventCondition. ask runs the dialog modally and returns
 * that condition after "查找", or nothing when the dialog was cancelled.
 */
#include "tkhqueryform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quorvel {

using namespace Qt::StringLiterals;

TKhQueryForm::TKhQueryForm(QWidget *parent)
    : QDialog(parent)
    , m_useFrom(new QCheckBox(u"从"_s, this))
    , m_useTo(new QCheckBox(u"至"_s, this))
    , m_from(new QDateEdit(QDate::currentDate().addYears(-1), this))
    , m_to(new QDateEdit(QDate::currentDate(), this))
    , m_kind(new QComboBox(this))
    , m_name(new QLineEdit(this))
    , m_person(new QLineEdit(this))
{
    setWindowTitle(u"查找考察考核"_s);
    for (QDateEdit *edit : {m_from, m_to}) {
        edit->setDisplayFormat(u"yyyy-MM-dd"_s);
        edit->setCalendarPopup(true);
        // Starts disabled to match the unticked boxes; the toggled connections below keep box and
        // tick in step.
        edit->setEnabled(false);
    }
    // A date box counts only while its tick is set, so an untouched box filters nothing.
    connect(m_useFrom, &QCheckBox::toggled, m_from, &QWidget::setEnabled);
    connect(m_useTo, &QCheckBox::toggled, m_to, &QWidget::setEnabled);
    // The empty first item means any kind, since buildEventCondition skips an empty kind.
    m_kind->addItems({QString(), u"干部测评"_s, u"领导班子测评"_s, u"领导班子民意调查"_s});

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(u"考核时间："_s, this), 0, 0);
    auto *dates = new QHBoxLayout;
    dates->addWidget(m_useFrom);
    dates->addWidget(m_from);
    dates->addWidget(m_useTo);
    dates->addWidget(m_to);
    grid->addLayout(dates, 0, 1);
    grid->addWidget(new QLabel(u"类型："_s, this), 1, 0);
    grid->addWidget(m_kind, 1, 1);
    grid->addWidget(new QLabel(u"考核名称："_s, this), 2, 0);
    grid->addWidget(m_name, 2, 1);
    grid->addWidget(new QLabel(u"包含考察对象："_s, this), 3, 0);
    grid->addWidget(m_person, 3, 1);

    auto *find = new QPushButton(u"查找"_s, this);
    auto *cancel = new QPushButton(u"取消"_s, this);
    find->setDefault(true);
    // "查找" is the default button, so Enter in a field also accepts the dialog.
    connect(find, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(find);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

EventSearchFields TKhQueryForm::fields() const
{
    EventSearchFields f;
    if (m_useFrom->isChecked())
        f.from = m_from->date();
    if (m_useTo->isChecked())
        f.to = m_to->date();
    f.kind = m_kind->currentText();
    // Trimming makes input of only spaces count as unfilled.
    f.name = m_name->text().trimmed();
    f.person = m_person->text().trimmed();
    return f;
}

std::optional<EventCondition> TKhQueryForm::ask(QWidget *parent)
{
    TKhQueryForm form(parent);
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return form.condition();
}

} // namespace quorvel
