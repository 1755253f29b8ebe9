/*
 * Shows one questionnaire's numbers in a form: the handed-out and returned counts can be edited,
 * while the imported count, the matching count and their share are read-only. refresh() reads the
 * questionnaire and its imported-sheet count from m_db and fills the boxes. The revert button
 * calls refresh() again for the same questionnaire, so the stored counts come back. save() writes
 * only the two editable counts for m_wjid and reports database errors. m_wjid is the state these
 * methods share: 0 means no questionnaire is shown, and save() then stores nothing.
 */
#include "wjdcsummarypanel.h"

#include "core/ui/messages.h"
#include "database/ui/databaseerrors.h"
#include "questionnaire/questionnaire.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quorvel {

namespace {

// Only editable boxes get a validator, which accepts whole numbers from 0 to 99999999; read-only
// boxes show values the panel computes.
QLineEdit *numberBox(bool editable)
{
    auto *edit = new QLineEdit;
    edit->setMaximumWidth(120);
    edit->setReadOnly(!editable);
    if (editable)
        edit->setValidator(new QIntValidator(0, 99999999, edit));
    return edit;
}

} // namespace

WjdcSummaryPanel::WjdcSummaryPanel(Database &db, QWidget *parent)
    : QWidget(parent)
    , m_db(db)
    , m_outPage(numberBox(true))
    , m_bakPage(numberBox(true))
    , m_imported(numberBox(false))
    , m_matching(numberBox(false))
    , m_share(numberBox(false))
    , m_save(new QPushButton(QStringLiteral("修改")))
    , m_revert(new QPushButton(QStringLiteral("取消")))
{
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("本次调查共发出问卷"), m_outPage);
    form->addRow(QStringLiteral("收回问卷"), m_bakPage);
    form->addRow(QStringLiteral("导入系统的有效问卷"), m_imported);
    form->addRow(QStringLiteral("符合筛选条件的问卷"), m_matching);
    auto *shareRow = new QHBoxLayout;
    shareRow->addWidget(m_share);
    shareRow->addWidget(new QLabel(QStringLiteral("%")));
    shareRow->addStretch();
    form->addRow(QStringLiteral("在有效问卷中占比"), shareRow);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_save);
    buttons->addWidget(m_revert);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addStretch();

    connect(m_save, &QPushButton::clicked, this, &WjdcSummaryPanel::save);
    // The panel keeps no other copy of the matching count, so revert reads it back from its own
    // box before reloading the stored counts.
    connect(m_revert, &QPushButton::clicked, this, [this] { refresh(m_wjid, m_matching->text().toInt()); });
}

void WjdcSummaryPanel::refresh(int wjid, int matching)
{
    // The share is kept while a count is 0, but only for the questionnaire it was computed for.
    if (wjid != m_wjid)
        m_share->clear();
    m_wjid = wjid;
    // A wjid of 0 or below is not looked up and is treated like a questionnaire that
    // readQuestionnaire does not find.
    const std::optional<Questionnaire> questionnaire = wjid > 0 ? readQuestionnaire(m_db, wjid) : std::nullopt;
    if (!questionnaire) {
        // With m_wjid reset to 0, save() stores nothing until a questionnaire is shown again.
        m_wjid = 0;
        for (QLineEdit *edit : {m_outPage, m_bakPage, m_imported, m_matching})
            edit->clear();
        return;
    }
    const int imported = importedSheetCount(m_db, wjid);
    m_outPage->setText(QString::number(questionnaire->outPage));
    m_bakPage->setText(QString::number(questionnaire->bakPage));
    m_imported->setText(QString::number(imported));
    m_matching->setText(QString::number(matching));
    // When matchingShare gives no value, the share box keeps its earlier text, or stays empty
    // after a change of questionnaire.
    if (const std::optional<double> share = matchingShare(matching, imported))
        m_share->setText(QString::number(*share, 'f', 2));
}

void WjdcSummaryPanel::clearMatching()
{
    m_matching->setText(QStringLiteral("0"));
    m_share->setText(QStringLiteral("0"));
}

void WjdcSummaryPanel::save()
{
    // With no questionnaire shown there is nothing to store the counts for.
    if (m_wjid <= 0)
        return;
    try {
        // An empty box converts to 0 through toInt(), so clearing a box stores 0.
        saveHandouts(m_db, m_wjid, m_outPage->text().toInt(), m_bakPage->text().toInt());
    } catch (const DbError &e) {
        reportDatabaseError(this, e);
    }
}

} // namespace quorvel
