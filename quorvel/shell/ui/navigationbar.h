#pragma once

#include "mainids.h"

#include <QHash>
#include <QToolBox>

namespace quorvel {

/// The main window's navigation bar: one item per shown group in the fixed order of the groups,
/// each holding the content its owner puts there. A hidden group ("奖惩管理" while it is not
/// shown, the groups never shown) keeps its content unseen, ready for when it is shown.
class NavigationBar : public QToolBox
{
    Q_OBJECT

public:
    explicit NavigationBar(QWidget *parent = nullptr);

    void setGroupContent(NavigationGroup group, QWidget *content);
    /// Shows or hides an optional group; the other groups keep their fixed visibility.
    void setGroupShown(NavigationGroup group, bool shown);
    bool groupShown(NavigationGroup group) const { return m_shownGroups.contains(group); }
    /// Makes a group current; groupChanged follows only when that changes the current group.
    void activateGroup(NavigationGroup group);
    NavigationGroup activeGroup() const;
    /// Puts an empty content into every group.
    void clearContents();

signals:
    void groupChanged(NavigationGroup group);

private:
    QList<NavigationGroup> m_shownGroups; // the items in order
    QHash<NavigationGroup, QWidget *> m_hiddenGroups;
};

} // namespace quorvel
