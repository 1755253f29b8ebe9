/*
 * Shows the unit tree of a database as a pop-up picker and hands the double-clicked unit to a
 * caller's callback. Every entry point calls reload first, so the tree is re-read each time it is
 * used. popupAt stores the callback, and only choose calls it.
 */
#include "tselectdwform.h"

#include "core/ui/screenplacement.h"

#include "unittreefill.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace quorvel {

// The Qt::Popup flag makes this a top-level pop-up, which Qt closes when the user clicks outside
// it.
TSelectDwForm::TSelectDwForm(Database &source, QWidget *parent)
    : QWidget(parent, Qt::Popup)
    , m_source(source)
    , m_tree(new QTreeWidget(this))
{
    setWindowTitle(QStringLiteral("选择单位"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    m_tree->setHeaderHidden(true);
    layout->addWidget(m_tree);
    resize(260, 320);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &TSelectDwForm::choose);
}

void TSelectDwForm::reload()
{
    fillUnitTree(m_tree, UnitStore::readUnits(m_source));
}

void TSelectDwForm::popupAt(const QPoint &globalPos, Callback callback)
{
    m_callback = std::move(callback);
    reload();
    popUpOnScreen(this, globalPos);
    show();
    m_tree->setFocus();
}

void TSelectDwForm::positionOn(int unitId)
{
    reload();
    m_tree->setCurrentItem(findUnitItem(m_tree, unitId));
}

int TSelectDwForm::currentUnitId() const
{
    return unitIdOf(m_tree->currentItem());
}

QString TSelectDwForm::currentUnitName() const
{
    return m_tree->currentItem() ? m_tree->currentItem()->text(0) : QString();
}

void TSelectDwForm::choose()
{
    // A double click on an empty tree, or with no current item, does nothing and leaves the pop-up
    // open.
    if (m_tree->topLevelItemCount() == 0 || !m_tree->currentItem())
        return;
    // The name and id are read before close() and before the callback runs, so they always
    // describe the item that was double-clicked.
    const QString name = currentUnitName();
    const int id = currentUnitId();
    close();
    if (m_callback)
        m_callback(name, id);
}

} // namespace quorvel
