#include "tmztjform.h"

#include "core/apppaths.h"
#include "core/ui/messages.h"
#include "database/database.h"
#include "database/dberror.h"
#include "pendingedit.h"
#include "recommendation/candidates.h"
#include "recommendation/tidy.h"
#include "tjpagedialogs.h"
#include "tpytjform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace quorvel {

using namespace Qt::StringLiterals;

TMztjForm::TMztjForm(Database &db, int eventId, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_eventId(eventId)
    , m_page(new QSpinBox(this))
    , m_total(new QSpinBox(this))
    , m_voted(new QTableWidget(0, 3, this))
    , m_ignore(new QCheckBox(u"忽略得票数小于"_s, this))
    , m_ignoreCount(new QSpinBox(this))
    , m_category(new QComboBox(this))
    , m_heading(new QLabel(this))
    , m_grid(new QTableWidget(0, 3, this))
    , m_fillAll(new QPushButton(u">>"_s, this))
    , m_status(new QStatusBar(this))
{
    setWindowTitle(u"全额定向民主推荐统计"_s);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    confirm = [this](const QString &text) { return askOkCancel(this, text, u"提示"_s, false); };
    inform = [this](const QString &text) { showInfo(this, text); };
    askCopyRange = [this](int preset) { return askCopyPages(this, preset); };
    askDeleteRange = [this](int current) { return askDeletePages(this, current); };
    openReport = [](const QString &path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    reportPath = AppPaths::file(tidyLogFileName());

    // Top bar.
    auto *top = new QHBoxLayout;
    const auto button = [this, top](const QString &caption, auto slot) {
        auto *b = new QPushButton(caption, this);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        top->addWidget(b);
        return b;
    };
    button(u"上一页"_s, &TMztjForm::previousPage);
    m_page->setRange(1, kMaxBallots);
    m_total->setRange(1, kMaxBallots);
    m_total->setReadOnly(true);
    m_total->setButtonSymbols(QAbstractSpinBox::NoButtons);
    top->addWidget(m_page);
    top->addWidget(new QLabel(u"/"_s, this));
    top->addWidget(m_total);
    button(u"下一页"_s, &TMztjForm::nextPage);
    auto *deleteButton = new QToolButton(this);
    deleteButton->setText(u"删除"_s);
    deleteButton->setPopupMode(QToolButton::InstantPopup);
    auto *deleteMenu = new QMenu(deleteButton);
    deleteMenu->addAction(u"删除当前页"_s, this, &TMztjForm::deleteCurrentPage);
    deleteMenu->addAction(u"删除多页"_s, this, &TMztjForm::deleteSeveralPages);
    deleteButton->setMenu(deleteMenu);
    top->addWidget(deleteButton);
    button(u"整理录入"_s, &TMztjForm::tidy);
    button(u"复制当前页"_s, &TMztjForm::copyCurrentPage);
    button(u"拼音录入"_s, &TMztjForm::showQuickInput);
    top->addStretch();
    connect(m_page, &QSpinBox::editingFinished, this, &TMztjForm::goToTypedPage);

    // Left: the voted list.
    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(u"已得票人员(双击可填写到当前票录入中)"_s, this));
    m_voted->setHorizontalHeaderLabels({u"序号"_s, u"姓名"_s, u"票数"_s});
    m_voted->verticalHeader()->hide();
    m_voted->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_voted->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_voted->setSelectionMode(QAbstractItemView::SingleSelection);
    m_voted->setColumnWidth(0, 44);
    m_voted->setColumnWidth(2, 50);
    m_voted->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    connect(m_voted, &QTableWidget::cellDoubleClicked, this, &TMztjForm::addSelected);
    left->addWidget(m_voted, 1);
    auto *ignoreRow = new QHBoxLayout;
    m_ignoreCount->setRange(2, 99);
    m_ignoreCount->setValue(3);
    m_ignoreCount->setEnabled(false);
    ignoreRow->addWidget(m_ignore);
    ignoreRow->addWidget(m_ignoreCount);
    ignoreRow->addWidget(new QLabel(u"票的推荐职务"_s, this));
    ignoreRow->addStretch();
    left->addLayout(ignoreRow);
    connect(m_ignore, &QCheckBox::toggled, this, [this](bool on) {
        m_ignoreCount->setEnabled(on);
        refreshVotedList();
    });
    connect(m_ignoreCount, &QSpinBox::valueChanged, this, [this] {
        if (m_ignore->isChecked())
            refreshVotedList();
    });

    // Middle: ">>" and ">".
    auto *middle = new QVBoxLayout;
    middle->addStretch();
    m_fillAll->setToolTip(u"按得票数多少填写全部"_s);
    m_fillAll->setAutoDefault(false);
    m_fillAll->installEventFilter(this);
    connect(m_fillAll, &QPushButton::clicked, this, &TMztjForm::fillAll);
    auto *addOne = new QPushButton(u">"_s, this);
    addOne->setToolTip(u"按当前职务"_s);
    addOne->setAutoDefault(false);
    connect(addOne, &QPushButton::clicked, this, &TMztjForm::addSelected);
    middle->addWidget(m_fillAll);
    middle->addWidget(addOne);
    middle->addStretch();

    // Right: the ballot.
    auto *right = new QVBoxLayout;
    auto *categoryRow = new QHBoxLayout;
    categoryRow->addWidget(new QLabel(u"填表人类别："_s, this));
    categoryRow->addWidget(m_category, 1);
    right->addLayout(categoryRow);
    QFont big = m_heading->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    m_heading->setFont(big);
    m_heading->setAlignment(Qt::AlignCenter);
    right->addWidget(m_heading);
    m_grid->setHorizontalHeaderLabels({u"序号"_s, u"推荐职务"_s, u"姓名"_s});
    m_grid->verticalHeader()->hide();
    m_grid->setColumnWidth(0, 50);
    m_grid->setColumnWidth(1, 160);
    m_grid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    m_grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_grid->installEventFilter(this);
    right->addWidget(m_grid, 1);

    auto *body = new QHBoxLayout;
    body->addLayout(left, 2);
    body->addLayout(middle);
    body->addLayout(right, 3);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(body, 1);
    layout->addWidget(m_status);

    auto *pageUp = new QShortcut(QKeySequence(Qt::Key_PageUp), this);
    connect(pageUp, &QShortcut::activated, this, &TMztjForm::previousPage);
    auto *pageDown = new QShortcut(QKeySequence(Qt::Key_PageDown), this);
    connect(pageDown, &QShortcut::activated, this, &TMztjForm::nextPage);

    resize(1000, 680);
    guarded([this] { open(); });
}

TMztjForm::~TMztjForm()
{
    delete m_quick;
}

template<typename Action>
bool TMztjForm::guarded(Action action)
{
    try {
        action();
        return true;
    } catch (const DbError &e) {
        showError(this, e.message());
        return false;
    }
}

void TMztjForm::open()
{
    m_event = loadTjEvent(m_db, m_eventId).value_or(TjEvent{});
    m_lines = ballotLines(loadPosts(m_db, m_eventId));
    m_grid->setRowCount(int(m_lines.size()));
    for (int i = 0; i < int(m_lines.size()); ++i) {
        auto *number = new QTableWidgetItem(QString::number(i + 1));
        number->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        auto *post = new QTableWidgetItem(m_lines[i].zwmc);
        post->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        m_grid->setItem(i, 0, number);
        m_grid->setItem(i, 1, post);
        m_grid->setItem(i, 2, new QTableWidgetItem);
    }
    setTotal(ballotCount(m_db, m_eventId));
    // The list shows the named categories; each entry carries its category's number, which is
    // what a ballot stores even when a category below it has no name.
    m_category->clear();
    for (int k = 1; k <= 6; ++k) {
        if (!m_event.categoryName(k).isEmpty())
            m_category->addItem(m_event.categoryName(k), k);
    }
    m_category->setCurrentIndex(m_category->count() > 0 ? 0 : -1);
    m_page->setValue(1);
    loadPage(1);
    refreshVotedList();
}

int TMztjForm::ballotTotal() const
{
    return m_total->value();
}

void TMztjForm::setTotal(int total)
{
    m_total->setValue(std::clamp(total, 1, kMaxBallots));
}

QStringList TMztjForm::gridNames() const
{
    QStringList names;
    for (int i = 0; i < m_grid->rowCount(); ++i) {
        const QTableWidgetItem *item = m_grid->item(i, 2);
        names << (item ? item->text().trimmed() : QString());
    }
    return names;
}

void TMztjForm::setLineName(int line, const QString &name)
{
    if (QTableWidgetItem *item = m_grid->item(line, 2))
        item->setText(name);
}

int TMztjForm::selectedCategory() const
{
    return m_category->currentIndex() >= 0 ? m_category->currentData().toInt() : 0;
}

void TMztjForm::selectCategory(int category)
{
    m_category->setCurrentIndex(m_category->findData(category));
}

void TMztjForm::loadPage(int page)
{
    m_heading->setText(u"第%1票"_s.arg(page));
    const StoredBallot ballot = loadBallot(m_db, m_eventId, page, int(m_lines.size()));
    for (int i = 0; i < int(m_lines.size()); ++i)
        setLineName(i, ballot.names.value(i));
    // A ballot without a page row keeps the category of the ballot shown before it.
    if (ballot.category)
        selectCategory(*ballot.category);
    m_loaded = page;
}

void TMztjForm::commitEdit()
{
    commitPendingEdit(m_grid);
}

void TMztjForm::saveLoaded()
{
    commitEdit();
    if (m_loaded > 0)
        saveBallot(m_db, m_eventId, m_loaded, m_lines, gridNames(), selectedCategory());
}

int TMztjForm::minVotes() const
{
    return m_ignore->isChecked() ? m_ignoreCount->value() : 0;
}

void TMztjForm::refreshVotedList()
{
    guarded([this] {
        const std::vector<VotedPerson> list = quorvel::votedList(m_db, m_eventId, minVotes());
        m_voted->setRowCount(int(list.size()));
        for (int r = 0; r < int(list.size()); ++r) {
            m_voted->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
            m_voted->setItem(r, 1, new QTableWidgetItem(list[r].name));
            m_voted->setItem(r, 2, new QTableWidgetItem(QString::number(list[r].votes)));
        }
    });
}

void TMztjForm::nextPage()
{
    guarded([this] {
        saveLoaded();
        refreshVotedList();
        const int next = std::min(m_loaded + 1, kMaxBallots);
        if (next > ballotTotal())
            setTotal(next);
        m_page->setValue(next);
        loadPage(next);
        if (m_grid->rowCount() > 0) {
            m_grid->setCurrentCell(0, 2);
            m_grid->setFocus();
        }
    });
}

void TMztjForm::previousPage()
{
    guarded([this] {
        saveLoaded();
        refreshVotedList();
        const int previous = std::max(m_loaded - 1, 1);
        m_page->setValue(previous);
        loadPage(previous);
    });
}

void TMztjForm::goToTypedPage()
{
    const int typed = m_page->value();
    if (typed == m_loaded)
        return;
    guarded([this, typed] {
        saveLoaded();
        refreshVotedList();
        loadPage(typed);
        if (typed > ballotTotal())
            setTotal(typed);
    });
}

void TMztjForm::deleteCurrentPage()
{
    if (!confirm(u"确认清空当前测评页"_s))
        return;
    guarded([this] {
        deleteBallot(m_db, m_eventId, m_loaded);
        refreshVotedList();
        loadPage(m_loaded);
    });
}

void TMztjForm::deleteSeveralPages()
{
    const std::optional<std::pair<int, int>> range = askDeleteRange(m_loaded);
    if (!range)
        return;
    guarded([this, range] {
        const int total = deleteBallots(m_db, m_eventId, range->first, range->second);
        setTotal(total);
        const int current = std::min(m_loaded, total);
        m_page->setValue(current);
        refreshVotedList();
        loadPage(current);
    });
}

void TMztjForm::tidy()
{
    if (!confirm(u"删除所有空白票，并对测评页码重新排序并统计录入结果？\n操作前,请确认其他主机已结束录入。"_s))
        return;
    std::vector<int> pages;
    if (!guarded([this, &pages] {
            saveLoaded();
            pages = tidyBallots(m_db, m_eventId);
            open();
        }))
        return;
    QString error;
    if (!writeTidyLog(reportPath, tidyLogText(m_event, pages), &error)) {
        inform(u"无法写入%1：%2"_s.arg(reportPath, error));
        return;
    }
    openReport(reportPath);
}

void TMztjForm::copyCurrentPage()
{
    int preset = 0;
    if (!guarded([this, &preset] { preset = highestBallotInUse(m_db, m_eventId) + 1; }))
        return;
    const std::optional<std::pair<int, int>> range = askCopyRange(std::min(preset, kMaxBallots));
    if (!range || range->first > range->second)
        return;
    commitEdit();
    guarded([this, range] {
        copyBallot(m_db, m_eventId, m_lines, gridNames(), selectedCategory(), range->first, range->second);
        setTotal(range->second);
        refreshVotedList();
    });
}

void TMztjForm::showQuickInput()
{
    if (!m_quick) {
        QStringList names;
        guarded([this, &names] {
            for (const Candidate &c : loadCandidates(m_db, m_eventId))
                names << c.dxName;
        });
        m_quick = new TPyTjForm(*this, m_db, names);
    }
    m_quick->show();
    m_quick->raise();
    m_quick->activateWindow();
}

void TMztjForm::fillAll()
{
    commitEdit();
    guarded([this] {
        QStringList names = gridNames();
        fillByVotes(m_db, m_eventId, m_lines, names, minVotes());
        for (int i = 0; i < names.size(); ++i)
            setLineName(i, names[i]);
    });
}

void TMztjForm::addSelected()
{
    const int row = m_voted->currentRow();
    const QTableWidgetItem *item = row >= 0 ? m_voted->item(row, 1) : nullptr;
    if (!item)
        return;
    commitEdit();
    QStringList names = gridNames();
    const Outcome outcome = addToBallot(names, item->text());
    if (!outcome) {
        inform(outcome.message);
        return;
    }
    for (int i = 0; i < names.size(); ++i)
        setLineName(i, names[i]);
}

void TMztjForm::enterFromFocusedLine(const QString &name)
{
    const int from = std::max(m_grid->currentRow(), 0);
    for (int i = from; i < m_grid->rowCount(); ++i) {
        if (m_grid->item(i, 2)->text().trimmed().isEmpty()) {
            setLineName(i, name);
            if (i + 1 < m_grid->rowCount())
                m_grid->setCurrentCell(i + 1, 2);
            return;
        }
    }
}

void TMztjForm::skipLine()
{
    const int row = m_grid->currentRow();
    if (row + 1 < m_grid->rowCount())
        m_grid->setCurrentCell(row + 1, 2);
}

void TMztjForm::backOneLine()
{
    int row = std::max(m_grid->currentRow(), 0);
    if (row >= m_grid->rowCount())
        return;
    if (m_grid->item(row, 2)->text().isEmpty() && row > 0)
        --row;
    setLineName(row, QString());
    m_grid->setCurrentCell(row, 2);
}

void TMztjForm::done(int result)
{
    guarded([this] { saveLoaded(); });
    if (m_quick)
        m_quick->close();
    QDialog::done(result);
}

bool TMztjForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_fillAll && event->type() == QEvent::FocusIn)
        m_status->showMessage(u"按照得票最高的人选为基础录入。"_s);
    else if (watched == m_fillAll && event->type() == QEvent::FocusOut)
        m_status->clearMessage();
    else if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter moves on to the next line instead of closing the window.
            skipLine();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace quorvel
