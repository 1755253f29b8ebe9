/*
 * A group box for the basic fields of an evaluation event, filled from a CpEvent by display and
 * read back by readInto. The department box is read-only; an event filter reports clicks on it as
 * unitClicked, so the owner picks the department and hands it back through setUnit. The form
 * chooser lists the forms of the selected kind and is refilled when the kind changes. The
 * exception is during display, which refills the chooser itself before selecting the event's form.
 */
#include "eventfields.h"

#include "evaluation/evaluationkind.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

// Shown in the department box while no department is set.
const QString kNoUnit = u"<点击选择>"_s;
// Stands for "no date": display shows it for an invalid date, and readInto turns it back into an
// invalid QDate.
const QDate kNoDate(1900, 1, 1);

} // namespace

EventFields::EventFields(const Database &db, QWidget *parent)
    : QGroupBox(u"测评基本信息"_s, parent)
    , m_db(db)
{
    m_name = new QLineEdit(this);
    m_date = new DateEdit(this); // typed or picked; empty for "no date"
    m_kind = new QComboBox(this);
    m_kind->addItems(EvaluationKind::all());
    m_khz = new QLineEdit(this);
    m_unit = new QLineEdit(this);
    m_unit->setReadOnly(true);
    m_unit->installEventFilter(this);
    m_form = new QComboBox(this);
    m_outP = new QSpinBox(this);
    m_revP = new QSpinBox(this);
    m_outP->setRange(0, 999999);
    m_revP->setRange(0, 999999);
    m_validLabel = new QLabel(this);
    m_invalidLabel = new QLabel(this);

    auto *fields = new QGridLayout(this);
    const auto put = [&](const QString &caption, QWidget *field, int row, int column, int span = 1) {
        fields->addWidget(new QLabel(caption, this), row, column);
        fields->addWidget(field, row, column + 1, 1, span);
    };
    put(u"考核名称："_s, m_name, 0, 0, 3);
    put(u"考核时间："_s, m_date, 1, 0);
    put(u"测评类型："_s, m_kind, 1, 2);
    put(u"所在班子："_s, m_unit, 2, 0);
    put(u"考核组成员："_s, m_khz, 2, 2);
    put(u"采用测评表："_s, m_form, 3, 0, 3);
    put(u"发出总票数："_s, m_outP, 4, 0);
    put(u"收回票数："_s, m_revP, 4, 2);
    put(u"有效票数："_s, m_validLabel, 5, 0);
    put(u"无效票数："_s, m_invalidLabel, 5, 2);
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);

    connect(m_kind, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            fillFormChooser();
    });
}

void EventFields::display(const CpEvent &event)
{
    m_filling = true;
    m_name->setText(event.cpmc);
    m_date->setDate(event.khDate.isValid() ? event.khDate : kNoDate);
    // A kind not in the list gives index -1, leaving the box with no selection.
    m_kind->setCurrentIndex(EvaluationKind::all().indexOf(event.cplb));
    m_khz->setText(event.khz);
    setUnit(event.dw);
    fillFormChooser();
    // If the event's form is not among the forms listed for its kind, the selection left by
    // fillFormChooser stays.
    m_form->setCurrentText(event.cpbId != 0 ? formName(m_db, event.cpbId) : QString());
    m_outP->setValue(event.OutP);
    m_revP->setValue(event.RevP);
    showBallotCounts(event);
    m_filling = false;
}

void EventFields::readInto(CpEvent &event, QString *formName) const
{
    event.cpmc = m_name->text();
    event.khDate = m_date->date() == kNoDate ? QDate() : m_date->date();
    event.cplb = m_kind->currentText();
    event.khz = m_khz->text();
    event.OutP = m_outP->value();
    event.RevP = m_revP->value();
    *formName = m_form->currentText();
}

void EventFields::showBallotCounts(const CpEvent &event)
{
    // A validP of 0 is taken as not yet counted, so both labels show explanatory text instead of
    // numbers.
    m_validLabel->setText(event.validP != 0 ? QString::number(event.validP) : u"（按录入数统计）"_s);
    m_invalidLabel->setText(event.validP != 0 ? QString::number(event.UnValidP) : u"（收回票数-有效票数）"_s);
}

void EventFields::setUnit(const QString &name)
{
    // readInto never reads this box, so the placeholder can never become the department name.
    m_unit->setText(name.isEmpty() ? kNoUnit : name);
}

void EventFields::setEditable(bool editable)
{
    // The valid and invalid ballot labels are display-only and are left out.
    for (QWidget *w : std::initializer_list<QWidget *>{m_name, m_date, m_kind, m_unit, m_khz, m_form, m_outP, m_revP})
        w->setEnabled(editable);
}

void EventFields::fillFormChooser()
{
    // The previous form stays selected if the new kind lists it by the same name; otherwise
    // findText gives -1 and nothing is selected.
    const QString current = m_form->currentText();
    m_form->clear();
    m_form->addItems(formNamesForKind(m_db, m_kind->currentText()));
    m_form->setCurrentIndex(m_form->findText(current));
}

bool EventFields::eventFilter(QObject *watched, QEvent *event)
{
    // The press is consumed only while the box is enabled, so a read-only window ignores clicks on
    // the department.
    if (watched == m_unit && event->type() == QEvent::MouseButtonPress && m_unit->isEnabled()) {
        Q_EMIT unitClicked();
        return true;
    }
    return QGroupBox::eventFilter(watched, event);
}

} // namespace quorvel
