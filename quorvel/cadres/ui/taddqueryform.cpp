/*
 * One search condition is built here from three parts. The field combo lists
 * CustomCondition::customFields() in order, and its index drives the rest: fieldChanged refills
 * the operators for that field's kind, selects the kind's default operator and shows exactly one
 * value editor. value() reads whichever editor is showing. condition() packs the field index,
 * operator index and value together. confirm() accepts only a complete condition. reset runs at
 * construction and on every showing, so each opening starts with no field chosen.
 */
#include "taddqueryform.h"

#include "core/ui/monthedit.h"

#include "core/numbers.h"
#include "core/ui/messages.h"
#include "database/database.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace quorvel {

using Kind = CustomField::Kind;

TAddQueryForm::TAddQueryForm(Database &source, QWidget *parent)
    : QDialog(parent)
    , m_source(source)
    , m_field(new QComboBox(this))
    , m_operator(new QComboBox(this))
    , m_text(new QLineEdit(this))
    , m_list(new QComboBox(this))
    , m_month(new MonthEdit(this, u'-'))
{
    setWindowTitle(QStringLiteral("自定义条件"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    // Combo indices follow customFields() order, which is what lets fieldChanged and condition()
    // map an index back with at().
    for (const CustomField &f : CustomCondition::customFields())
        m_field->addItem(QString::fromUtf16(f.caption));
    form->addRow(QStringLiteral("字段："), m_field);
    form->addRow(QStringLiteral("条件："), m_operator);
    auto *values = new QVBoxLayout;
    values->addWidget(m_text);
    values->addWidget(m_list);
    values->addWidget(m_month);
    form->addRow(QStringLiteral("值："), values);
    layout->addLayout(form);
    // Editable, so a value that is not among the offered ones can still be typed.
    m_list->setEditable(true);
    auto *buttons = new QDialogButtonBox(this);
    auto *ok = buttons->addButton(QStringLiteral("确 定"), QDialogButtonBox::AcceptRole);
    auto *cancel = buttons->addButton(QStringLiteral("取 消"), QDialogButtonBox::RejectRole);
    ok->setObjectName(QStringLiteral("okButton"));
    connect(ok, &QPushButton::clicked, this, &TAddQueryForm::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
    connect(m_field, &QComboBox::currentIndexChanged, this, &TAddQueryForm::fieldChanged);
    reset();
}

void TAddQueryForm::showEvent(QShowEvent *event)
{
    reset();
    QDialog::showEvent(event);
}

void TAddQueryForm::reset()
{
    // Index -1 leaves no field chosen, and fieldChanged then hides every value editor.
    m_field->setCurrentIndex(-1);
    m_text->clear();
    m_month->clear();
    // Called explicitly because setCurrentIndex(-1) emits nothing when the index is already -1, as
    // on a second showing.
    fieldChanged();
}

void TAddQueryForm::fieldChanged()
{
    const int field = m_field->currentIndex();
    // Operators and editors are cleared first, so switching kinds never keeps the previous kind's
    // operators or editor.
    m_operator->clear();
    m_text->hide();
    m_list->hide();
    m_month->hide();
    if (field < 0)
        return;
    const CustomField &f = CustomCondition::customFields().at(field);
    m_operator->addItems(CustomCondition::operatorsFor(f.kind));
    m_operator->setCurrentIndex(CustomCondition::defaultOperator(f.kind));
    // Cleared on every field change so the values of List and Education fields do not pile up.
    m_list->clear();
    switch (f.kind) {
    case Kind::Text:
    case Kind::Grade:
        m_text->show();
        break;
    case Kind::List:
        m_list->addItems(CustomCondition::listValues(field));
        // No value is preselected; the user must pick or type one.
        m_list->setCurrentIndex(-1);
        m_list->show();
        break;
    case Kind::Education: {
        // Education values are read from the database each time, unlike List values, which are
        // taken by field index.
        m_list->addItems(CustomCondition::educationValues(m_source));
        m_list->setCurrentIndex(-1);
        m_list->show();
        break;
    }
    case Kind::Month:
        m_month->show();
        break;
    }
}

QString TAddQueryForm::value() const
{
    // isVisibleTo(this) asks whether the editor is visible relative to the dialog, so this also
    // works before the dialog itself is shown.
    if (m_list->isVisibleTo(this))
        return m_list->currentText();
    if (m_month->isVisibleTo(this))
        return m_month->text();
    // With no field chosen no editor is visible, and this returns the text edit's content, which
    // reset cleared.
    return m_text->text();
}

CustomCondition TAddQueryForm::condition() const
{
    CustomCondition c;
    c.field = m_field->currentIndex();
    c.op = m_operator->currentIndex();
    c.value = value();
    return c;
}

void TAddQueryForm::confirm()
{
    if (!condition().isComplete()) {
        showInfo(this, QStringLiteral("请正确填写条件!"));
        return;
    }
    accept();
}

} // namespace quorvel
