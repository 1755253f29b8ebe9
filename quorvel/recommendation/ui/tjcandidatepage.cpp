/*
 * Edits one event's candidate list in a two-column grid (name, current post) and writes the whole
 * grid back at once. The grid is the only working copy. Buttons append rows from the cadre picker,
 * from typed entry or from a pasted list, and they reorder or remove rows. Nothing reaches the
 * database until save collects every row through gridCandidates and passes them to saveCandidates.
 * setEvent chooses the event; until then m_eventId is 0. After a successful save, reload rebuilds
 * the grid from storage, and database errors are reported through the message signal instead of
 * propagating.
 */
#include "tjcandidatepage.h"

#include "cadres/ui/tqueryform1.h"
#include "database/dberror.h"
#include "database/ui/columnlimits.h"
#include "pendingedit.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quorvel {

using namespace Qt::StringLiterals;

TjCandidatePage::TjCandidatePage(Database &db, QWidget *parent)
    : QWidget(parent)
    , m_db(db)
    , m_grid(new QTableWidget(0, 2, this))
{
    // The default runner is the modal paste dialog defined at the end of this file, parented to
    // the page.
    askPastedList = [this] { return askPastedCandidateList(this); };

    auto *heading = new QLabel(u"第二步：初始化被推荐人员列表"_s, this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    m_grid->setHorizontalHeaderLabels({u"姓名"_s, u"现任职务"_s});
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_grid->setColumnWidth(0, 120);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Each column's editor is tied to the matching tb_tjDx field, dxName for the name and dxXrz
    // for the current post.
    m_grid->setItemDelegateForColumn(0, new ColumnLengthDelegate(u"tb_tjDx"_s, u"dxName"_s, m_grid));
    m_grid->setItemDelegateForColumn(1, new ColumnLengthDelegate(u"tb_tjDx"_s, u"dxXrz"_s, m_grid));

    auto *buttons = new QHBoxLayout;
    // Each button is wired to its slot and recorded in m_buttons, which button() searches by
    // caption, so captions act as lookup keys.
    const auto add = [this, buttons](const QString &caption, auto slot) {
        auto *button = new QPushButton(caption, this);
        connect(button, &QPushButton::clicked, this, slot);
        buttons->addWidget(button);
        m_buttons << button;
    };
    add(u"加入已有干部"_s, &TjCandidatePage::addFromCadres);
    add(u"手工添加"_s, &TjCandidatePage::addTyped);
    add(u"粘贴列表"_s, &TjCandidatePage::pasteList);
    add(u"删除"_s, &TjCandidatePage::deleteRows);
    add(u"上移"_s, &TjCandidatePage::moveUp);
    add(u"下移"_s, &TjCandidatePage::moveDown);
    buttons->addStretch();
    add(u"保存"_s, &TjCandidatePage::save);
    add(u"取消"_s, &TjCandidatePage::reload);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
}

QPushButton *TjCandidatePage::button(const QString &caption) const
{
    // Linear search by exact caption text; a duplicate caption would only ever find the first
    // button, and an unknown caption gives nullptr.
    for (QPushButton *b : m_buttons) {
        if (b->text() == caption)
            return b;
    }
    return nullptr;
}

void TjCandidatePage::setEvent(int eventId)
{
    m_eventId = eventId;
    reload();
}

void TjCandidatePage::reload()
{
    // Clearing first means stored rows replace the grid rather than merge with it; on a database
    // error the grid keeps only the rows read before the failure.
    m_grid->setRowCount(0);
    try {
        for (const Candidate &c : loadCandidates(m_db, m_eventId))
            appendRow(c);
    } catch (const DbError &e) {
        emit message(e.message());
    }
}

void TjCandidatePage::appendAddedSince(const std::vector<Candidate> &before)
{
    try {
        // Only stored candidates that compare unequal to every entry of `before` are appended, so
        // existing rows and their unsaved edits stay as they are. Example: before {A, B}, stored
        // {A, B, C} appends only C.
        for (const Candidate &c : loadCandidates(m_db, m_eventId)) {
            if (std::find(before.cbegin(), before.cend(), c) == before.cend())
                appendRow(c);
        }
    } catch (const DbError &e) {
        emit message(e.message());
    }
}

void TjCandidatePage::appendRow(const Candidate &candidate)
{
    const int row = m_grid->rowCount();
    m_grid->insertRow(row);
    m_grid->setItem(row, 0, new QTableWidgetItem(candidate.dxName));
    m_grid->setItem(row, 1, new QTableWidgetItem(candidate.dxXrz));
}

std::vector<Candidate> TjCandidatePage::gridCandidates() const
{
    std::vector<Candidate> list;
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        const QTableWidgetItem *name = m_grid->item(r, 0);
        const QTableWidgetItem *post = m_grid->item(r, 1);
        // A missing cell item is read as an empty string instead of being dereferenced.
        list.push_back({name ? name->text() : QString(), post ? post->text() : QString()});
    }
    return list;
}

void TjCandidatePage::addFromCadres()
{
    // Without a picker installed the button does nothing, and a nullopt result means the picker
    // was cancelled.
    if (!pickPersons)
        return;
    const std::optional<QList<PickedPerson>> picked = pickPersons();
    if (!picked)
        return;
    // xm becomes the name and zwjb the current post; the rows are only added to the grid, not
    // saved.
    for (const PickedPerson &person : *picked)
        appendRow({person.xm, person.zwjb});
}

void TjCandidatePage::addTyped()
{
    // An empty row is appended, then made current and opened for editing in the name column, so
    // the user types straight into it.
    appendRow({});
    m_grid->setCurrentCell(m_grid->rowCount() - 1, 0);
    m_grid->editItem(m_grid->item(m_grid->rowCount() - 1, 0));
}

void TjCandidatePage::pasteList()
{
    // Unlike the other add buttons, pasting saves at once. The parsed names are appended and save
    // writes the whole grid, including any earlier unsaved edits.
    const std::optional<QString> text = askPastedList();
    if (!text)
        return;
    for (const Candidate &c : parsePastedCandidates(*text))
        appendRow(c);
    save();
}

void TjCandidatePage::deleteRows()
{
    QList<int> rows;
    for (const QModelIndex &index : m_grid->selectionModel()->selectedRows())
        rows << index.row();
    // Rows are removed from the highest index down, so each removal leaves the remaining indexes
    // valid. Example: selected rows 1 and 3 are removed as 3, then 1.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    for (const int row : rows)
        m_grid->removeRow(row);
}

void TjCandidatePage::moveRow(int by)
{
    const int row = m_grid->currentRow();
    const int target = row + by;
    // Nothing happens when there is no current row or when the move would leave the grid. Example:
    // moving row 0 up gives target -1.
    if (row < 0 || target < 0 || target >= m_grid->rowCount())
        return;
    // Both cells of the two rows are taken out and put back crosswise, which swaps the rows.
    // takeItem detaches each item, so setItem does not delete it.
    for (int c = 0; c < 2; ++c) {
        QTableWidgetItem *a = m_grid->takeItem(row, c);
        QTableWidgetItem *b = m_grid->takeItem(target, c);
        m_grid->setItem(row, c, b);
        m_grid->setItem(target, c, a);
    }
    // The current cell follows the moved row and keeps its column (column 0 if none), so repeated
    // presses keep moving the same candidate.
    m_grid->setCurrentCell(target, m_grid->currentColumn() < 0 ? 0 : m_grid->currentColumn());
}

void TjCandidatePage::moveUp()
{
    moveRow(-1);
}

void TjCandidatePage::moveDown()
{
    moveRow(1);
}

void TjCandidatePage::save()
{
    commitPendingEdit(m_grid);
    try {
        // A refused save and a database error both report a message and return before reload, so
        // the grid keeps the user's rows for correction.
        const Outcome saved = saveCandidates(m_db, m_eventId, gridCandidates());
        if (!saved) {
            emit message(saved.message);
            return;
        }
    } catch (const DbError &e) {
        emit message(e.message());
        return;
    }
    reload();
}

// Returns nullopt on cancel and the raw text on 确定; splitting the text into names is left to
// parsePastedCandidates. The text is read before the stack-owned dialog and its children are
// destroyed.
std::optional<QString> askPastedCandidateList(QWidget *parent)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(u"粘贴名单"_s);
    auto *text = new QPlainTextEdit(&dialog);
    auto *buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(u"确定"_s, QDialogButtonBox::AcceptRole);
    buttons->addButton(u"取消"_s, QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(u"请将名单粘贴到下面窗口，姓名以逗号、顿号、换行区分："_s, &dialog));
    layout->addWidget(text);
    layout->addWidget(buttons);
    dialog.resize(420, 360);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return text->toPlainText();
}

} // namespace quorvel
