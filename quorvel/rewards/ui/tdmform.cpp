/*
 * Shows a code list as a pop-up tree and reports clicked entries to a callback. The constructor
 * builds the whole tree at once from readCodeTree and expands it. popupAt stores the callback,
 * places the pop-up and gives the tree focus.
 */
#include "tdmform.h"

#include "core/ui/screenplacement.h"
#include "rewards/codetree.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace quorvel {

namespace {

// Builds the tree depth first; a null parent puts the node at the top level. Each item keeps its
// code in Qt::UserRole and its id in Qt::UserRole + 1.
void addNodes(QTreeWidgetItem *parent, QTreeWidget *tree, const QList<CodeTreeNode> &nodes)
{
    for (const CodeTreeNode &node : nodes) {
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        item->setText(0, node.shown);
        item->setData(0, Qt::UserRole, node.code);
        item->setData(0, Qt::UserRole + 1, node.id);
        addNodes(item, tree, node.children);
    }
}

} // namespace

TDmForm::TDmForm(const Database &db, const QString &list, const QString &codePrefix, QWidget *parent)
    : QWidget(parent, Qt::Popup)
    , m_tree(new QTreeWidget(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tree);
    m_tree->header()->hide();
    addNodes(nullptr, m_tree, readCodeTree(db, list, codePrefix));
    m_tree->expandAll();
    // The first click of a double click has already passed the text on before the double click
    // closes the pop-up.
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        if (m_chosen)
            m_chosen(item->text(0));
    });
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &QWidget::close);
    resize(300, 320);
}

void TDmForm::popupAt(const QPoint &globalPos, Callback chosen)
{
    m_chosen = std::move(chosen);
    popUpOnScreen(this, globalPos);
    show();
    m_tree->setFocus();
}

} // namespace quorvel
