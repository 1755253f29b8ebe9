/*
 * Shows one ballot for input. setLines builds one grid row per ballot line and fills the category
 * box, showBallot puts a stored ballot's names and category on it, and names() reads them back.
 * The editing helpers hand the name list to BallotLinesEdit, write the result back with setNames,
 * and move the current cell. An event filter turns Enter in the grid into a move to the next line.
 */
#include "tjballotpanel.h"

#include "database/ui/columnlimits.h"
#include "pendingedit.h"
#include "recommendation/ballotsession.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quorvel {

using namespace Qt::StringLiterals;

TjBallotPanel::TjBallotPanel(QWidget *parent)
    : QWidget(parent)
    , m_category(new QComboBox(this))
    , m_heading(new QLabel(this))
    , m_grid(new QTableWidget(0, 3, this))
{
    auto *categoryRow = new QHBoxLayout;
    categoryRow->addWidget(new QLabel(u"填表人类别："_s, this));
    categoryRow->addWidget(m_category, 1);
    QFont big = m_heading->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    m_heading->setFont(big);
    m_heading->setAlignment(Qt::AlignCenter);
    m_grid->setHorizontalHeaderLabels({u"序号"_s, u"推荐职务"_s, u"姓名"_s});
    m_grid->verticalHeader()->hide();
    m_grid->setColumnWidth(0, 50);
    m_grid->setColumnWidth(1, 160);
    m_grid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    // Any key or click opens the cell editor, so typing a name needs no double click.
    m_grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_grid->setItemDelegateForColumn(2, new ColumnLengthDelegate(u"tb_tjInput"_s, u"gbName"_s, m_grid));
    m_grid->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(categoryRow);
    layout->addWidget(m_heading);
    layout->addWidget(m_grid, 1);
}

void TjBallotPanel::setLines(const std::vector<BallotLine> &lines,
                             const std::vector<std::pair<QString, int>> &categories)
{
    m_grid->setRowCount(int(lines.size()));
    for (int i = 0; i < int(lines.size()); ++i) {
        auto *number = new QTableWidgetItem(QString::number(i + 1));
        // Without ItemIsEditable, the number and post cells stay read-only, and only the name
        // column takes typing.
        number->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        auto *post = new QTableWidgetItem(lines[i].zwmc);
        post->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        m_grid->setItem(i, 0, number);
        m_grid->setItem(i, 1, post);
        m_grid->setItem(i, 2, new QTableWidgetItem);
    }
    m_category->clear();
    for (const auto &[name, number] : categories)
        m_category->addItem(name, number);
    // Each entry carries its category number as item data. The first entry is selected, or none
    // when the list is empty.
    m_category->setCurrentIndex(m_category->count() > 0 ? 0 : -1);
}

void TjBallotPanel::showBallot(int page, const StoredBallot &ballot)
{
    m_heading->setText(u"第%1票"_s.arg(page));
    setNames(ballot.names);
    if (ballot.category)
        selectCategory(*ballot.category);
}

QStringList TjBallotPanel::names() const
{
    // Although names() is const, it commits an open editor first, so the list includes a name
    // still being typed.
    commitPendingEdit(m_grid);
    QStringList names;
    for (int i = 0; i < m_grid->rowCount(); ++i) {
        const QTableWidgetItem *item = m_grid->item(i, 2);
        // A missing item yields an empty string, so the list always has one entry per grid row.
        names << (item ? item->text().trimmed() : QString());
    }
    return names;
}

void TjBallotPanel::setNames(const QStringList &names)
{
    // value(i) gives an empty string past the end of the list, so a shorter list clears the
    // remaining lines.
    for (int i = 0; i < m_grid->rowCount(); ++i)
        setLineName(i, names.value(i));
}

void TjBallotPanel::setLineName(int line, const QString &name)
{
    if (QTableWidgetItem *item = m_grid->item(line, 2))
        item->setText(name);
}

int TjBallotPanel::selectedCategory() const
{
    return m_category->currentIndex() >= 0 ? m_category->currentData().toInt() : 0;
}

void TjBallotPanel::selectCategory(int category)
{
    // findData returns -1 for an unknown number, which leaves no category selected.
    m_category->setCurrentIndex(m_category->findData(category));
}

void TjBallotPanel::focusFirstLine()
{
    if (m_grid->rowCount() > 0) {
        m_grid->setCurrentCell(0, 2);
        m_grid->setFocus();
    }
}

void TjBallotPanel::enterFromFocusedLine(const QString &name)
{
    QStringList list = names();
    const int line = BallotLinesEdit::enterFrom(list, m_grid->currentRow(), name);
    setNames(list);
    // Focus moves only when the returned line is non-negative and has a line after it. From the
    // last line, the focus stays where it is.
    if (line >= 0 && line + 1 < m_grid->rowCount())
        m_grid->setCurrentCell(line + 1, 2);
}

void TjBallotPanel::skipLine()
{
    // With no current cell the row is -1, so the first line gets the focus.
    const int row = m_grid->currentRow();
    if (row + 1 < m_grid->rowCount())
        m_grid->setCurrentCell(row + 1, 2);
}

void TjBallotPanel::backOneLine()
{
    QStringList list = names();
    const int row = BallotLinesEdit::backOne(list, m_grid->currentRow());
    setNames(list);
    if (row >= 0 && row < m_grid->rowCount())
        m_grid->setCurrentCell(row, 2);
}

bool TjBallotPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter moves on to the next line instead of closing the window.
            skipLine();
            // Returning true keeps the key from reaching the grid and the window.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quorvel
