/*
 * Wraps a one-column QTreeWidget in which each item shows a questionnaire title and keeps its id
 * under kIdRole. The tree's currentItemChanged is re-emitted as currentChanged with that id.
 * reload rebuilds the items with signals blocked and emits exactly once at the end.
 */
#include "questionnairelist.h"

#include "questionnaire/questionnaire.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace quorvel {

namespace {
constexpr int kIdRole = Qt::UserRole + 1;
} // namespace

QuestionnaireList::QuestionnaireList(QWidget *parent)
    : QWidget(parent)
    , m_tree(new QTreeWidget)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tree->setHeaderLabels({QStringLiteral("问卷名")});
    m_tree->setRootIsDecorated(false);
    layout->addWidget(m_tree);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { Q_EMIT currentChanged(currentId()); });
}

void QuestionnaireList::reload(const Database &db, int selectId)
{
    // Blocking keeps clear() and setCurrentItem from emitting part-way through; the single
    // emission below happens even when the selection did not change.
    const QSignalBlocker blocker(m_tree);
    m_tree->clear();
    QTreeWidgetItem *current = nullptr;
    for (const Questionnaire &questionnaire : listQuestionnaires(db)) {
        auto *item = new QTreeWidgetItem(m_tree, {questionnaire.title});
        item->setData(0, kIdRole, questionnaire.id);
        // selectId 0 takes the first listed, newest questionnaire. Otherwise only the matching id
        // is chosen, with the first item as the fallback below.
        if (questionnaire.id == selectId || (!current && selectId == 0))
            current = item;
    }
    if (!current && m_tree->topLevelItemCount() > 0)
        current = m_tree->topLevelItem(0);
    m_tree->setCurrentItem(current);
    Q_EMIT currentChanged(currentId());
}

int QuestionnaireList::currentId() const
{
    const QTreeWidgetItem *item = m_tree->currentItem();
    // Without a current item, for example after clearing, the id is 0, which the page treats as no
    // questionnaire.
    return item ? item->data(0, kIdRole).toInt() : 0;
}

QString QuestionnaireList::currentTitle() const
{
    const QTreeWidgetItem *item = m_tree->currentItem();
    return item ? item->text(0) : QString();
}

int QuestionnaireList::count() const
{
    return m_tree->topLevelItemCount();
}

} // namespace quorvel
