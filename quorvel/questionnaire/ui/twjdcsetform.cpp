/*
 * Drives the four-page new-questionnaire wizard over a QuestionnaireDraft held by the dialog.
 * goNext copies each page into the draft and checks it before moving on: page 0 sets and checks
 * the name, page 1 sets the counts, prepares the rows and fills the grid, page 2 reads and checks
 * the grid, and the last page saves. goBack reads the grid back first when it leaves page 2, so
 * edits survive going back and forward. gridToDraft and draftToGrid move values between table
 * cells and draft rows. On a successful save the dialog accepts; refusals and database errors
 * leave it open.
 */
#include "twjdcsetform.h"

#include "core/ui/messages.h"
#include "database/ui/databaseerrors.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quorvel {

namespace {

// Index of the confirm page; the four pages are added to the stack in order, from 0 to 3.
constexpr int kLastPage = 3;

// Wraps a body layout in a page widget under a bold heading 1.3 times the label's default point
// size.
QWidget *page(const QString &heading, QLayout *body)
{
    auto *widget = new QWidget;
    auto *layout = new QVBoxLayout(widget);
    auto *title = new QLabel(heading);
    QFont font = title->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.3);
    title->setFont(font);
    layout->addWidget(title);
    layout->addLayout(body);
    return widget;
}

// A spin box as a number field of a sentence ("共有" n "题").
QHBoxLayout *sentence(const QString &before, QSpinBox *box, const QString &after)
{
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(before));
    row->addWidget(box);
    row->addWidget(new QLabel(after));
    row->addStretch();
    return row;
}

} // namespace

TWjdcSetForm::TWjdcSetForm(Database &db, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_pages(new QStackedWidget)
    , m_name(new QLineEdit)
    , m_questionCount(new QSpinBox)
    , m_defaultOptions(new QSpinBox)
    , m_grid(new QTableWidget(0, 4))
    , m_renumberStart(new QSpinBox)
    , m_renumber(new QPushButton(QStringLiteral("设置")))
    , m_back(new QPushButton(QStringLiteral("< 上一步")))
    , m_next(new QPushButton(QStringLiteral("下一步 >")))
    , m_cancel(new QPushButton(QStringLiteral("取 消")))
{
    setWindowTitle(QStringLiteral("问卷调查设置"));
    // By default a refusal is shown as a message box over the wizard.
    inform = [this](const QString &text) { showInfo(this, text); };

    auto *namePage = new QFormLayout;
    m_name->setMaxLength(255);
    namePage->addRow(QStringLiteral("名称"), m_name);
    m_pages->addWidget(page(QStringLiteral("1,问卷名称"), namePage));

    auto *countPage = new QVBoxLayout;
    m_questionCount->setRange(1, 999);
    m_questionCount->setValue(10);
    m_defaultOptions->setRange(1, 15);
    m_defaultOptions->setValue(4);
    countPage->addLayout(sentence(QStringLiteral("共有"), m_questionCount, QStringLiteral("题")));
    countPage->addLayout(sentence(QStringLiteral("每题默认"), m_defaultOptions, QStringLiteral("选项")));
    countPage->addStretch();
    m_pages->addWidget(page(QStringLiteral("2,题目数"), countPage));

    auto *gridPage = new QVBoxLayout;
    m_grid->setHorizontalHeaderLabels(
        {QStringLiteral("题目"), QStringLiteral("选项数"), QStringLiteral("可选数"), QStringLiteral("详细描述")});
    m_grid->horizontalHeader()->setStretchLastSection(true);
    gridPage->addWidget(m_grid, 1);
    m_renumberStart->setRange(1, 999);
    auto *renumberRow = sentence(QString(), m_renumberStart, QStringLiteral("开始是递增数字"));
    // The row holds a label, the spin box, a label and the stretch (count 4), so inserting at 3
    // places the button just before the stretch.
    renumberRow->insertWidget(renumberRow->count() - 1, m_renumber);
    gridPage->addLayout(renumberRow);
    m_pages->addWidget(page(QStringLiteral("3,题目内容"), gridPage));

    auto *lastPage = new QVBoxLayout;
    lastPage->addWidget(new QLabel(QStringLiteral("点击<确定>按钮完成设置！")));
    lastPage->addStretch();
    m_pages->addWidget(page(QStringLiteral("4,确定"), lastPage));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_back);
    buttons->addWidget(m_next);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons);
    resize(560, 420);

    connect(m_back, &QPushButton::clicked, this, &TWjdcSetForm::goBack);
    connect(m_next, &QPushButton::clicked, this, &TWjdcSetForm::goNext);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Renumbering first reads the grid, so cell edits are kept, and then rewrites every cell from
    // the draft.
    connect(m_renumber, &QPushButton::clicked, this, [this] {
        gridToDraft();
        m_draft.renumberFrom(m_renumberStart->value());
        draftToGrid();
    });
    // Starting through showPage also disables "< 上一步" and sets the next button's caption.
    showPage(0);
}

int TWjdcSetForm::pageIndex() const
{
    return m_pages->currentIndex();
}

void TWjdcSetForm::showPage(int index)
{
    m_pages->setCurrentIndex(index);
    m_back->setEnabled(index > 0);
    m_next->setText(index == kLastPage ? QStringLiteral("确定") : QStringLiteral("下一步 >"));
}

void TWjdcSetForm::goBack()
{
    // Leaving the grid backwards keeps its edits in the draft; unlike in goNext, a refusal from
    // reading is ignored here.
    if (pageIndex() == 2)
        gridToDraft();
    if (pageIndex() > 0)
        showPage(pageIndex() - 1);
}

void TWjdcSetForm::goNext()
{
    const int index = pageIndex();
    // On the last page the next button reads "确定", so it saves instead of advancing.
    if (index == kLastPage) {
        save();
        return;
    }
    if (index == 0) {
        m_draft.name = m_name->text();
        // A refused name keeps the wizard on page 0 and shows the draft's message.
        if (const Outcome named = m_draft.checkName(); !named) {
            inform(named.message);
            return;
        }
    }
    if (index == 1) {
        m_draft.questionCount = m_questionCount->value();
        m_draft.defaultOptions = m_defaultOptions->value();
        // The rows are prepared from the counts each time page 1 is left, and draftToGrid then
        // rewrites every grid cell from them.
        m_draft.prepareRows();
        draftToGrid();
    }
    if (index == 2) {
        Outcome checked = gridToDraft();
        // Row checks run only when every cell was read; otherwise, or if a check fails, the
        // message is shown and the wizard stays on page 2.
        if (checked)
            checked = m_draft.checkRows();
        if (!checked) {
            inform(checked.message);
            return;
        }
    }
    showPage(index + 1);
}

Outcome TWjdcSetForm::gridToDraft()
{
    Outcome first = Outcome::success();
    // Only rows that exist in both the grid and the draft are read; a cell with no item reads as
    // an empty string.
    for (int row = 0; row < m_grid->rowCount() && row < int(m_draft.rows.size()); ++row) {
        auto text = [this, row](int column) {
            const QTableWidgetItem *item = m_grid->item(row, column);
            return item ? item->text() : QString();
        };
        // readRow gets a 1-based row number, so grid row 0 is reported as row 1.
        const Outcome read =
            QuestionnaireDraft::readRow(row + 1, text(0), text(1), text(2), text(3), &m_draft.rows[row]);
        // Every row is still read after a failure, but only the first failure is kept for the
        // message.
        if (!read && first)
            first = read;
    }
    return first;
}

void TWjdcSetForm::draftToGrid()
{
    // setRowCount trims or extends the grid to the draft's size before every cell is replaced.
    m_grid->setRowCount(int(m_draft.rows.size()));
    for (int row = 0; row < int(m_draft.rows.size()); ++row) {
        const QuestionnaireDraft::Row &values = m_draft.rows[row];
        // The cells follow the header order: question, option count, selectable count,
        // description.
        const QString cells[] = {values.tm, QString::number(values.xx), QString::number(values.cansel), values.tmdesc};
        for (int column = 0; column < 4; ++column)
            m_grid->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
}

void TWjdcSetForm::save()
{
    m_draft.name = m_name->text();
    try {
        // m_savedId is passed to the draft's save as an output, and savedId() reads it after OK.
        const Outcome saved = m_draft.save(m_db, &m_savedId);
        if (!saved) {
            inform(saved.message);
            return;
        }
    } catch (const DbError &e) {
        reportDatabaseError(this, e);
        return;
    }
    accept();
}

} // namespace quorvel
