#pragma once

#include "evaluation/cpevent.h"

#include <QTableWidget>

#include <vector>

namespace quorvel {

/// The event window's evaluatee grid: "序号", "测评对象", "分页" and two hidden columns (cadre
/// key, evaluatee key). It shows a list and reports the names and sheet numbers typed into it;
/// the list itself is kept by EvaluateeListEdit.
class EvaluateeGrid : public QTableWidget
{
    Q_OBJECT

public:
    enum Column { ColumnNumber, ColumnName, ColumnPage, ColumnCid, ColumnId, ColumnCount };

    explicit EvaluateeGrid(QWidget *parent = nullptr);

    /// Shows the list, row for row; reports no edits while doing so.
    void showList(const std::vector<Evaluatee> &list);
    void setEditable(bool editable);

Q_SIGNALS:
    void nameEdited(int row, const QString &name);
    void pageEdited(int row, int pageNo);

private:
    bool m_filling = false;
};

} // namespace quorvel
