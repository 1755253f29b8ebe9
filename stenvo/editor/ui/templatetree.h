#pragma once

#include "cstenvodoc.h"
#include "treeselection.h"

#include <QTreeWidget>

namespace stenvo {

// The template tree: the table, its output items, recognition items ("识别项") and the
// points of the side shown ("[" value "]"). Reports selections, context-menu requests and
// double-clicks as tree selections; the window decides what they do.
class TemplateTree : public QTreeWidget
{
    Q_OBJECT

public:
    explicit TemplateTree(QWidget *parent = nullptr);

    // Builds the nodes again from the document without touching it; no tree at all when
    // the table has no name.
    void relabel(const CStenvoDoc &doc);
    // Selects the node without reporting it.
    void showSelection(const TreeSelection &selection);
    TreeSelection selectionOf(const QTreeWidgetItem *item) const;
    QTreeWidgetItem *itemFor(const TreeSelection &selection) const;

signals:
    void nodeSelected(const stenvo::TreeSelection &selection);
    void nodeDoubleClicked(const stenvo::TreeSelection &selection);
    void menuRequested(const stenvo::TreeSelection &selection, const QPoint &globalPos);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    bool m_quiet = false;
};

} // namespace stenvo
