/*
 * A dialog that lists persons matching a filter text, optionally limited to a set of cadre ids,
 * and returns the row the user double-clicks. Each showing clears the previous pick and refills
 * the list, and every change to the filter text refills it again through PersonSearch::selectOne.
 * Closing the dialog drops the scope. A caller that needs the limit must call setPersonScope
 * before each exec.
 */
#include "tseloneform.h"

#include "core/ui/recordview.h"
#include "core/ui/recordtablemodel.h"

#include "cadres/personsearch.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace quorvel {

TSelOneForm::TSelOneForm(Database &source, QWidget *parent)
    : QDialog(parent)
    , m_source(source)
    , m_filter(new QLineEdit(this))
    , m_list(new QTableView(this))
    , m_model(new RecordTableModel({{QStringLiteral("xm"), QStringLiteral("姓 名")},
                                    {QStringLiteral("xb"), QStringLiteral("性别")},
                                    {QStringLiteral("xrz"), QStringLiteral("职务")}},
                                   this))
    , m_count(new QLabel(this))
{
    setWindowTitle(QStringLiteral("选择一名干部"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_filter->setPlaceholderText(QStringLiteral("<输入名称或拼音首字母>"));
    form->addRow(QStringLiteral("过滤："), m_filter);
    layout->addLayout(form);
    m_list->setModel(m_model);
    setUpRecordView(m_list);
    layout->addWidget(m_list);
    layout->addWidget(m_count);
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    // With auto-default off, pressing Enter in the filter box does not press the cancel button.
    cancel->setAutoDefault(false);
    layout->addWidget(cancel, 0, Qt::AlignRight);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_filter, &QLineEdit::textChanged, this, &TSelOneForm::refill);
    // The record is stored before accept(), so selectedPerson() holds it once exec returns. After
    // a cancel it stays empty, because showEvent cleared it.
    connect(m_list, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        m_selected = m_model->row(index.row());
        accept();
    });
    resize(360, 440);
}

void TSelOneForm::setPersonScope(const QList<int> &cadreIds)
{
    m_scope = cadreIds;
}

void TSelOneForm::showEvent(QShowEvent *event)
{
    m_selected = {};
    refill();
    QDialog::showEvent(event);
}

void TSelOneForm::refill()
{
    // An empty scope list is passed on as it is; what it selects is decided by
    // PersonSearch::selectOne.
    m_model->setRows(PersonSearch::selectOne(m_source, m_filter->text(), m_scope));
    m_count->setText(QString::number(m_model->rowCount()));
}

void TSelOneForm::done(int result)
{
    m_scope.clear(); // the scope holds for one showing
    QDialog::done(result);
}

} // namespace quorvel
