/*
 * Keeps the items of a QToolBox and the list m_shownGroups in step, so an item's index and its
 * index in the list name the same group. Content for groups that have no item is parked, hidden
 * and owned by the bar, in m_hiddenGroups until the group is shown. Swapping content and showing
 * or hiding a group run with signals blocked. As a result, groupChanged comes only from a real
 * move of the current item, including the one move made when the current group is hidden.
 */
#include "navigationbar.h"

namespace quorvel {

NavigationBar::NavigationBar(QWidget *parent)
    : QToolBox(parent)
{
    // Only the groups shown at start get an item here; the others get content later through
    // setGroupContent.
    for (NavigationGroup group : allNavigationGroups()) {
        if (!groupShownAtStart(group))
            continue;
        addItem(new QWidget(this), groupCaption(group));
        m_shownGroups << group;
    }
    setCurrentIndex(0);
    // When the index is -1 (an emptied box), value() yields a default-constructed group instead of
    // reading out of range.
    connect(this, &QToolBox::currentChanged, this,
            [this](int index) { emit groupChanged(m_shownGroups.value(index)); });
}

void NavigationBar::setGroupContent(NavigationGroup group, QWidget *content)
{
    // A group without an item keeps its content hidden under the bar, and any content it held
    // before is deleted.
    if (!m_shownGroups.contains(group)) {
        if (QWidget *old = m_hiddenGroups.value(group))
            old->deleteLater();
        content->setParent(this);
        content->hide();
        m_hiddenGroups.insert(group, content);
        return;
    }
    const int i = m_shownGroups.indexOf(group);
    // The current index is taken before removeItem moves it. The blocked signals stop the swap
    // from emitting groupChanged.
    const bool current = currentIndex() == i;
    blockSignals(true);
    QWidget *old = widget(i);
    removeItem(i);
    old->hide();
    old->deleteLater();
    insertItem(i, content, groupCaption(group));
    if (current)
        setCurrentIndex(i);
    blockSignals(false);
}

void NavigationBar::setGroupShown(NavigationGroup group, bool shown)
{
    // Only Rewards can be toggled, and a call that matches the present state does nothing.
    if (group != NavigationGroup::Rewards || shown == groupShown(group))
        return;
    if (shown) {
        const int position = navigationPosition(group, m_shownGroups);
        QWidget *content = m_hiddenGroups.take(group);
        if (!content)
            content = new QWidget;
        blockSignals(true);
        m_shownGroups.insert(position, group);
        insertItem(position, content, groupCaption(group));
        content->show();
        blockSignals(false);
        return;
    }
    const int i = m_shownGroups.indexOf(group);
    // The current item moves off the group before signals are blocked, so the owner still gets
    // groupChanged. For example, with Rewards current at index 4, Targets at index 0 becomes
    // current.
    if (currentIndex() == i)
        setCurrentIndex(i == 0 ? 1 : 0);
    blockSignals(true);
    QWidget *content = widget(i);
    removeItem(i);
    m_shownGroups.removeAt(i);
    content->setParent(this);
    content->hide();
    m_hiddenGroups.insert(group, content);
    blockSignals(false);
}

void NavigationBar::activateGroup(NavigationGroup group)
{
    const int i = m_shownGroups.indexOf(group);
    if (i >= 0)
        setCurrentIndex(i); // emits currentChanged only on a change
}

NavigationGroup NavigationBar::activeGroup() const
{
    return m_shownGroups.value(currentIndex(), NavigationGroup::Targets);
}

void NavigationBar::clearContents()
{
    for (NavigationGroup group : allNavigationGroups())
        setGroupContent(group, new QWidget);
}

} // namespace quorvel
