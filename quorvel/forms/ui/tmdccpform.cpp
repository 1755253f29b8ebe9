/*
 * Builds the multi-grade dialog with three tabs: name, title and evaluatees per sheet; rater
 * categories; and eight grade rows of which the first count are enabled. editForm loads stored
 * grades for an existing form and sets the count to their number. save builds a record from m_form
 * and the fields, checks the category weights first and then calls saveMdcCp with grades(). On
 * success it updates m_form and clears m_isNew, so a later save passes isNew false.
 */
#include "tmdccpform.h"

#include "forms/designerinput.h"

#include "database/ui/columnlimits.h"
#include "categoryweightspage.h"
#include "core/ui/messages.h"
#include "database/ui/changemessages.h"
#include "enterfocus.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quorvel {

TMdcCpForm::TMdcCpForm(Database &db, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_pages(new QTabWidget)
    , m_name(new QLineEdit)
    , m_title(new QLineEdit)
    , m_mNum(new QSpinBox)
    , m_categories(new CategoryWeightsPage)
    , m_gradeCount(new QSpinBox)
{
    setWindowTitle(QStringLiteral("多等次测评表"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);

    auto *basic = new QWidget;
    auto *fields = new QFormLayout(basic);
    fields->addRow(QStringLiteral("测评表名称："), m_name);
    fields->addRow(QStringLiteral("显示标题："), m_title);
    m_mNum->setRange(1, 32);
    m_mNum->setMaximumWidth(80);
    fields->addRow(QStringLiteral("每页测评人数："), m_mNum);
    m_pages->addTab(basic, QStringLiteral("基本设置"));
    m_pages->addTab(m_categories, QStringLiteral("填表人类别"));

    auto *gradesPage = new QWidget;
    auto *gradesLayout = new QVBoxLayout(gradesPage);
    auto *note =
        new QLabel(QStringLiteral("注意：本测评表只针对一个测评要素，评价等次数量可根据需要调整，最多可以为8项。"));
    note->setWordWrap(true);
    gradesLayout->addWidget(note);
    gradesLayout->addWidget(new QLabel(QStringLiteral("（通用测评表固定为4个测评等次，如优良中差）")));
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("测评等次数：")), 0, 0);
    // A count of 0 disables every row, and grades() then returns an empty list.
    m_gradeCount->setRange(0, 8);
    m_gradeCount->setMaximumWidth(80);
    grid->addWidget(m_gradeCount, 0, 1);
    for (int i = 0; i < 8; ++i) {
        grid->addWidget(new QLabel(QStringLiteral("等次%1").arg(i + 1)), i + 1, 0);
        m_descriptions[i] = new QLineEdit;
        // Grade descriptions share the length limit of the cpi column.
        limitToColumn(m_descriptions[i], QStringLiteral("tb_cpbi"), QStringLiteral("cpi"));
        grid->addWidget(m_descriptions[i], i + 1, 1);
        m_scores[i] = new QDoubleSpinBox;
        m_scores[i]->setRange(-1000, 1000);
        m_scores[i]->setDecimals(2);
        grid->addWidget(m_scores[i], i + 1, 2);
    }
    gradesLayout->addLayout(grid);
    gradesLayout->addStretch();
    m_pages->addTab(gradesPage, QStringLiteral("等次和分值"));
    connect(m_gradeCount, &QSpinBox::valueChanged, this, &TMdcCpForm::enableGrades);

    auto *buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &TMdcCpForm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    installEnterFocus(this);
    // All rows start disabled until editForm sets a count.
    enableGrades(0);
}

void TMdcCpForm::editForm(const CpbRecord &form, bool isNew)
{
    m_form = form;
    m_isNew = isNew;
    m_name->setText(form.name);
    m_title->setText(form.title);
    // The clamp keeps a stored value outside 1-32 within the spin box range.
    m_mNum->setValue(std::clamp(form.mNum, 1, 32));
    m_categories->setValues(form.tbrlb, form.qz);
    // A new form skips the database and starts with no grades.
    const std::vector<GradeDef> stored = isNew ? std::vector<GradeDef>{} : loadGrades(m_db, form.id);
    for (int i = 0; i < 8; ++i) {
        // Rows past the stored grades are blanked, so values from a previously edited form do not
        // remain.
        m_descriptions[i]->setText(i < int(stored.size()) ? stored[i].description : QString());
        m_scores[i]->setValue(i < int(stored.size()) ? stored[i].score : 0);
    }
    // More than eight stored grades show only the first eight: ten rows give a count of 8.
    m_gradeCount->setValue(std::min(int(stored.size()), 8));
    // Called directly because setValue emits valueChanged only when the value changes.
    enableGrades(m_gradeCount->value());
    m_pages->setCurrentIndex(0);
}

std::vector<GradeDef> TMdcCpForm::grades() const
{
    std::vector<GradeDef> grades;
    // Only the first count rows are read; filled but disabled rows are ignored.
    for (int i = 0; i < m_gradeCount->value(); ++i)
        grades.push_back({m_descriptions[i]->text().trimmed(), m_scores[i]->value()});
    return grades;
}

Outcome TMdcCpForm::save()
{
    CpbRecord saved = m_form;
    saved.name = m_name->text().trimmed();
    saved.title = m_title->text().trimmed();
    saved.mNum = m_mNum->value();
    saved.tbrlb = m_categories->names();
    // A refused weight check returns before saveMdcCp, so nothing is written and m_form stays
    // unchanged.
    if (const Outcome weights = checkCategoryWeights(saved.tbrlb, m_categories->weightTexts()); !weights)
        return weights;
    saved.qz = m_categories->weights();
    const Outcome outcome = saveMdcCp(m_db, saved, grades(), m_isNew);
    // m_form and m_isNew change only after a successful save, so a refused save can be retried as
    // the same kind of save.
    if (outcome.ok) {
        m_form = saved;
        m_isNew = false;
    }
    return outcome;
}

void TMdcCpForm::accept()
{
    if (runShowingMessages(this, [this] { return save(); }).ok)
        QDialog::accept();
}

void TMdcCpForm::enableGrades(int count)
{
    for (int i = 0; i < 8; ++i) {
        m_descriptions[i]->setEnabled(i < count);
        m_scores[i]->setEnabled(i < count);
    }
}

} // namespace quorvel
