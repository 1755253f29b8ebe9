#pragma once

#include "recommendation/ballot.h"

#include <QWidget>

#include <utility>
#include <vector>

class QComboBox;
class QLabel;
class QTableWidget;

namespace quorvel {

/// The ballot on screen in the ballot input window: "填表人类别：", the heading "第N票" and the
/// grid "序号", "推荐职务", "姓名" (names limited to their column; Enter moves to the next line).
/// It holds what is typed; the window stores it.
class TjBallotPanel : public QWidget
{
    Q_OBJECT

public:
    explicit TjBallotPanel(QWidget *parent = nullptr);

    /// One grid row per line; the category list with each entry's category number.
    void setLines(const std::vector<BallotLine> &lines, const std::vector<std::pair<QString, int>> &categories);
    /// Shows ballot `page`; a ballot without a page row keeps the category shown before it.
    void showBallot(int page, const StoredBallot &ballot);

    /// The names on the grid, one per line (an open cell editor is committed first).
    QStringList names() const;
    void setNames(const QStringList &names);
    void setLineName(int line, const QString &name);
    /// The selected rater category number (0 for none).
    int selectedCategory() const;
    void selectCategory(int category);
    void focusFirstLine();

    // What the quick input and the voted list ask of the ballot.
    /// Writes the name on the first empty line from the focused one and focuses the line after it.
    void enterFromFocusedLine(const QString &name);
    void skipLine();
    /// "退回一格": clears the focused line, or the one above when it is empty.
    void backOneLine();

    QTableWidget *grid() const { return m_grid; }
    QComboBox *categoryBox() const { return m_category; }
    QLabel *heading() const { return m_heading; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QComboBox *m_category;
    QLabel *m_heading;
    QTableWidget *m_grid;
};

} // namespace quorvel
