/*
 * Shows the active forms as a two-level tree: one caption item per method group, and under it the
 * forms, each carrying its id in kIdRole. reload rebuilds the tree and picks the current item with
 * signals blocked, then emits currentFormChanged once. Selection changes made by the user emit it
 * through the tree's currentItemChanged. Captions carry no id, so currentFormId() reads 0 for
 * them, just as for no selection.
 */
#include "cpbformlist.h"

#include "forms/cpblist.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace quorvel {

namespace {
// Data role holding a form's id; caption items leave it unset, so reading it from them gives 0.
constexpr int kIdRole = Qt::UserRole + 1;
} // namespace

CpbFormList::CpbFormList(QWidget *parent)
    : QWidget(parent)
    , m_tree(new QTreeWidget)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(true);
    layout->addWidget(m_tree, 1);
    auto *links = new QHBoxLayout;
    const std::pair<QString, void (CpbFormList::*)()> commands[] = {
        {QStringLiteral("修改"), &CpbFormList::modifyRequested},
        {QStringLiteral("添加"), &CpbFormList::addRequested},
        {QStringLiteral("删除"), &CpbFormList::deleteRequested}};
    for (const auto &[text, signal] : commands) {
        auto *link = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(text));
        link->setObjectName(text);
        // Each link only emits its request signal; the page connected to these signals does the
        // work.
        connect(link, &QLabel::linkActivated, this, signal);
        links->addWidget(link);
    }
    links->addStretch();
    layout->addLayout(links);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { Q_EMIT currentFormChanged(currentFormId()); });
}

void CpbFormList::reload(const Database &db, int selectId)
{
    {
        // Blocked so that clearing and refilling do not emit a change for every item; the single
        // emit after the block reports the final state.
        const QSignalBlocker blocker(m_tree);
        m_tree->clear();
        for (const CpbListGroup &group : groupByKhmethod(activeForms(db))) {
            auto *header = new QTreeWidgetItem(m_tree, {group.caption});
            // Enabled but not selectable, so clicking a group caption cannot make it the current
            // item.
            header->setFlags(Qt::ItemIsEnabled);
            for (const CpbListEntry &form : group.forms) {
                auto *item = new QTreeWidgetItem(header, {form.name});
                item->setData(0, kIdRole, form.id);
            }
        }
        m_tree->expandAll();
    }
    if (!selectForm(selectId)) {
        const QSignalBlocker blocker(m_tree);
        // Fallback is the first form of the first group, or no item when the tree is empty; a
        // first group without forms makes child(0) null, so again nothing is current.
        QTreeWidgetItem *first = m_tree->topLevelItemCount() > 0 ? m_tree->topLevelItem(0)->child(0) : nullptr;
        m_tree->setCurrentItem(first);
    }
    // Emitted even when the id is unchanged, so the preview is rebuilt after every reload.
    Q_EMIT currentFormChanged(currentFormId());
}

int CpbFormList::currentFormId() const
{
    const QTreeWidgetItem *item = m_tree->currentItem();
    return item ? item->data(0, kIdRole).toInt() : 0;
}

int CpbFormList::formCount() const
{
    int count = 0;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        count += m_tree->topLevelItem(i)->childCount();
    return count;
}

int CpbFormList::neighbourOf(int id) const
{
    QList<int> ids;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *group = m_tree->topLevelItem(i);
        for (int c = 0; c < group->childCount(); ++c)
            ids << group->child(c)->data(0, kIdRole).toInt();
    }
    // Example with ids 5, 7, 9 listed in that order: neighbourOf(7) is 9, neighbourOf(9) is 7;
    // with only 5 listed, neighbourOf(5) is 0, and an unlisted id also gives 0.
    const qsizetype at = ids.indexOf(id);
    if (at < 0)
        return 0;
    if (at + 1 < ids.size())
        return ids.at(at + 1);
    return at > 0 ? ids.at(at - 1) : 0;
}

bool CpbFormList::selectForm(int id)
{
    if (id <= 0)
        return false;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *group = m_tree->topLevelItem(i);
        for (int c = 0; c < group->childCount(); ++c) {
            if (group->child(c)->data(0, kIdRole).toInt() == id) {
                // Selecting here emits nothing; reload emits the change itself after calling this.
                const QSignalBlocker blocker(m_tree);
                m_tree->setCurrentItem(group->child(c));
                return true;
            }
        }
    }
    return false;
}

} // namespace quorvel
