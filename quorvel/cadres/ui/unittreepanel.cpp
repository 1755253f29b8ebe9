/*
 * Hosts the unit tree of the cadre source, with three link labels that add, delete or edit units,
 * and reports the highlighted unit through currentUnitChanged. Each command first asks
 * refusedWhileLinked and stops if it refuses. Add and edit go through one TDepFormS dialog,
 * created on first use; its unitSaved signal reloads the tree and re-selects a unit. Delete calls
 * UnitStore::remove directly. The tree is read from the cadre source, while the dialog and the
 * deletion write to the main database.
 */
#include "linkguard.h"
#include "unittreepanel.h"

#include "tdepforms.h"
#include "unittreefill.h"

#include "core/ui/messages.h"
#include "database/datamodule.h"
#include "cadres/cadrelist.h"
#include "cadres/unitstore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace quorvel {

namespace {

QLabel *link(const QString &caption, QWidget *parent)
{
    // The link target is only a placeholder; the panel reacts to the linkActivated signal alone.
    auto *label = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(caption), parent);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    return label;
}

} // namespace

UnitTreePanel::UnitTreePanel(TDataM &data, QWidget *parent)
    : QWidget(parent)
    , m_data(data)
    , m_tree(new QTreeWidget(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tree->setHeaderHidden(true);
    layout->addWidget(m_tree);
    auto *links = new QHBoxLayout;
    // Each caption also becomes its link's object name, so a link can be looked up by its caption.
    const QList<QPair<const char16_t *, void (UnitTreePanel::*)()>> commands{
        {u"添加", &UnitTreePanel::addUnit}, {u"删除", &UnitTreePanel::deleteUnit}, {u"修改", &UnitTreePanel::editUnit}};
    for (const auto &[caption, slot] : commands) {
        QLabel *l = link(QString::fromUtf16(caption), this);
        l->setObjectName(QString::fromUtf16(caption));
        connect(l, &QLabel::linkActivated, this, slot);
        links->addWidget(l);
    }
    links->addStretch();
    layout->addLayout(links);
    connect(m_tree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { emit currentUnitChanged(unitIdOf(item)); });
    reload();
}

void UnitTreePanel::reload(int selectUnitId)
{
    fillUnitTree(m_tree, UnitStore::readUnits(m_data.cadreSource()));
    // findUnitItem returns null for 0 or an unknown id. After the refill the tree then has no
    // current item.
    if (QTreeWidgetItem *item = findUnitItem(m_tree, selectUnitId))
        m_tree->setCurrentItem(item);
}

int UnitTreePanel::selectedUnitId() const
{
    return unitIdOf(m_tree->currentItem());
}

TDepFormS *UnitTreePanel::depForm()
{
    // The dialog is created once and parented to the panel, so its unitSaved connection is made
    // only once.
    if (!m_depForm) {
        m_depForm = new TDepFormS(m_data.main(), this);
        connect(m_depForm, &TDepFormS::unitSaved, this, [this](int unitId, int parentId, bool continuing) {
            reload(unitId);
            // Continuing: the parent is selected so that the next unit goes beside this one.
            if (continuing && parentId != 0)
                reload(parentId);
            // The page works on the highlighted unit, and shows its name as saved.
            emit currentUnitChanged(selectedUnitId());
        });
    }
    return m_depForm;
}

void UnitTreePanel::addUnit()
{
    if (refusedWhileLinked(m_data, this))
        return;
    depForm()->startAdd(selectedUnitId());
    depForm()->exec();
}

void UnitTreePanel::editUnit()
{
    if (refusedWhileLinked(m_data, this))
        return;
    const int id = selectedUnitId();
    if (id == 0)
        return;
    depForm()->startEdit(id);
    depForm()->exec();
}

void UnitTreePanel::deleteUnit()
{
    if (refusedWhileLinked(m_data, this))
        return;
    const int id = selectedUnitId();
    if (id == 0)
        return;
    if (!askOkCancel(this, QStringLiteral("确认删除此单位及下属单位?")))
        return;
    // remove returns the deleted unit's parent, so the parent becomes the highlighted unit. A
    // top-level unit returns 0, and then nothing is selected.
    const int parent = UnitStore::remove(m_data.main(), id);
    reload(parent);
    // The signal is sent even when nothing is selected, with 0 as the id.
    emit currentUnitChanged(selectedUnitId());
}

} // namespace quorvel
