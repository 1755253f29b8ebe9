/*
 * Runs the ballot entry dialog for one event, showing one ballot per page. m_session holds the
 * loaded ballot number and the total and does the storage work, while TjBallotPanel shows the
 * current ballot's names and selected category. Page moves, multi-page deletes, copies, tidy and
 * closing pass the panel's names and category to the session with each request, then redraw the
 * page boxes and the voted list. Session and database calls go through guarded, which turns a
 * refused Outcome into an inform message and a DbError into an error box. The quick input window
 * is created on first use and closed with the dialog.
 */
#include "tmztjform.h"

#include "core/apppaths.h"
#include "core/ui/messages.h"
#include "database/database.h"
#include "database/dberror.h"
#include "recommendation/candidates.h"
#include "recommendation/tidy.h"
#include "tjballotpanel.h"
#include "tjpagedialogs.h"
#include "tpytjform.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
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
    , m_session(db, eventId)
    , m_page(new QSpinBox(this))
    , m_total(new QSpinBox(this))
    , m_voted(new QTableWidget(0, 3, this))
    , m_ignore(new QCheckBox(u"忽略得票数小于"_s, this))
    , m_ignoreCount(new QSpinBox(this))
    , m_ballot(new TjBallotPanel(this))
    , m_fillAll(new QPushButton(u">>"_s, this))
    , m_status(new QStatusBar(this))
{
    setWindowTitle(u"全额定向民主推荐统计"_s);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    // Each prompt and the report opener go through replaceable function members; these are their
    // defaults.
    confirm = [this](const QString &text) { return askOkCancel(this, text, u"提示"_s, false); };
    inform = [this](const QString &text) { showInfo(this, text); };
    askCopyRange = [this](int preset) { return askCopyPages(this, preset); };
    askDeleteRange = [this](int current) { return askDeletePages(this, current); };
    openReport = [](const QString &path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    // This is where tidy writes its log; it is opened afterwards when tidy succeeds.
    reportPath = AppPaths::file(tidyLogFileName());

    // Top bar.
    auto *top = new QHBoxLayout;
    const auto button = [this, top](const QString &caption, auto slot) {
        auto *b = new QPushButton(caption, this);
        // autoDefault is off so that pressing Return while typing in the dialog does not click a
        // top-bar button.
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
    // A typed page number takes effect only when editing finishes, and goToTypedPage ignores the
    // page already loaded.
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
    // The threshold ranges over 2–99 and applies only while the box is checked; otherwise minVotes
    // gives 0.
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
    // Value changes refresh the list only while the box is checked, because an unchecked count has
    // no effect.
    connect(m_ignoreCount, &QSpinBox::valueChanged, this, [this] {
        if (m_ignore->isChecked())
            refreshVotedList();
    });

    // Middle: ">>" and ">".
    auto *middle = new QVBoxLayout;
    middle->addStretch();
    m_fillAll->setToolTip(u"按得票数多少填写全部"_s);
    m_fillAll->setAutoDefault(false);
    // eventFilter watches this button's focus to show and clear a status-bar hint.
    m_fillAll->installEventFilter(this);
    connect(m_fillAll, &QPushButton::clicked, this, &TMztjForm::fillAll);
    auto *addOne = new QPushButton(u">"_s, this);
    addOne->setToolTip(u"按当前职务"_s);
    addOne->setAutoDefault(false);
    connect(addOne, &QPushButton::clicked, this, &TMztjForm::addSelected);
    middle->addWidget(m_fillAll);
    middle->addWidget(addOne);
    middle->addStretch();

    auto *body = new QHBoxLayout;
    body->addLayout(left, 2);
    body->addLayout(middle);
    body->addWidget(m_ballot, 3);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(body, 1);
    layout->addWidget(m_status);

    auto *pageUp = new QShortcut(QKeySequence(Qt::Key_PageUp), this);
    connect(pageUp, &QShortcut::activated, this, &TMztjForm::previousPage);
    auto *pageDown = new QShortcut(QKeySequence(Qt::Key_PageDown), this);
    connect(pageDown, &QShortcut::activated, this, &TMztjForm::nextPage);

    resize(1000, 680);
    // The session is opened through guarded, so a database error shows a message box instead of
    // escaping the constructor.
    guarded([this] {
        open();
        return Outcome::success();
    });
}

TMztjForm::~TMztjForm()
{
    // m_quick stays null until showQuickInput first runs, and deleting null does nothing.
    delete m_quick;
}

template<typename Action>
bool TMztjForm::guarded(Action action)
{
    // The result is outcome.ok: false both for a refused outcome and for a DbError, so callers
    // skip their follow-up redraws.
    try {
        const Outcome outcome = action();
        if (!outcome)
            inform(outcome.message);
        return outcome.ok;
    } catch (const DbError &e) {
        showError(this, e.message());
        return false;
    }
}

void TMztjForm::open()
{
    // Lines and categories are set before the first ballot is shown, so the panel is laid out for
    // it.
    const StoredBallot first = m_session.open();
    m_ballot->setLines(m_session.lines(), m_session.categories());
    showBallot(first);
    refreshVotedList();
}

void TMztjForm::showBallot(const StoredBallot &ballot)
{
    // Setting the page box from code does not emit editingFinished, so it does not start another
    // move.
    m_page->setValue(m_session.loaded());
    m_total->setValue(m_session.total());
    m_ballot->showBallot(m_session.loaded(), ballot);
}

int TMztjForm::ballotTotal() const
{
    return m_total->value();
}

int TMztjForm::minVotes() const
{
    // 0 means no filter.
    return m_ignore->isChecked() ? m_ignoreCount->value() : 0;
}

void TMztjForm::refreshVotedList()
{
    guarded([this] {
        const std::vector<VotedPerson> list = quorvel::votedList(m_db, eventId(), minVotes());
        m_voted->setRowCount(int(list.size()));
        for (int r = 0; r < int(list.size()); ++r) {
            m_voted->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
            m_voted->setItem(r, 1, new QTableWidgetItem(list[r].name));
            m_voted->setItem(r, 2, new QTableWidgetItem(QString::number(list[r].votes)));
        }
        return Outcome::success();
    });
}

void TMztjForm::moveTo(int page)
{
    StoredBallot shown;
    // On failure the page box reverts to the ballot still loaded, undoing a typed number the
    // session refused.
    if (!guarded([&] { return m_session.moveTo(page, m_ballot->names(), m_ballot->selectedCategory(), &shown); })) {
        m_page->setValue(m_session.loaded());
        return;
    }
    // The voted list is refreshed because the move passed the previous ballot's names to the
    // session.
    refreshVotedList();
    showBallot(shown);
}

void TMztjForm::nextPage()
{
    moveTo(loadedPage() + 1);
    // Only forward paging puts focus on the first name line, which keeps entry continuous.
    m_ballot->focusFirstLine();
}

void TMztjForm::previousPage()
{
    moveTo(loadedPage() - 1);
}

void TMztjForm::goToTypedPage()
{
    if (m_page->value() != loadedPage())
        moveTo(m_page->value());
}

void TMztjForm::deleteCurrentPage()
{
    // deleteLoaded takes no names, so the current page's entry is dropped; the session returns the
    // ballot to show next.
    if (!confirm(u"确认清空当前测评页"_s))
        return;
    StoredBallot shown;
    if (guarded([&] {
            shown = m_session.deleteLoaded();
            return Outcome::success();
        })) {
        refreshVotedList();
        showBallot(shown);
    }
}

void TMztjForm::deleteSeveralPages()
{
    // The dialog is preset to the loaded page for both ends.
    const std::optional<std::pair<int, int>> range = askDeleteRange(loadedPage());
    if (!range)
        return;
    StoredBallot shown;
    if (guarded([&] {
            return m_session.deleteRange(m_ballot->names(), m_ballot->selectedCategory(), range->first, range->second,
                                         &shown);
        })) {
        refreshVotedList();
        showBallot(shown);
    }
}

void TMztjForm::tidy()
{
    if (!confirm(u"删除所有空白票，并对测评页码重新排序并统计录入结果？\n操作前,请确认其他主机已结束录入。"_s))
        return;
    const QStringList names = m_ballot->names();
    bool tidied = false;
    // tidied and written are separate results. A tidy that changed the ballots reopens the session
    // even if it reports failure, and the report opens only when guarded succeeded.
    const bool written =
        guarded([&] { return m_session.tidy(names, m_ballot->selectedCategory(), reportPath, &tidied); });
    if (tidied)
        guarded([this] {
            open();
            return Outcome::success();
        });
    if (written)
        openReport(reportPath);
}

void TMztjForm::copyCurrentPage()
{
    int preset = 0;
    // The copy dialog is not shown if the preset cannot be read.
    if (!guarded([&] {
            preset = m_session.copyPreset();
            return Outcome::success();
        }))
        return;
    const std::optional<std::pair<int, int>> range = askCopyRange(preset);
    if (!range)
        return;
    const QStringList names = m_ballot->names();
    if (guarded([&] { return m_session.copy(names, m_ballot->selectedCategory(), range->first, range->second); })) {
        // Only the total and the voted list change; the page shown stays the same.
        m_total->setValue(m_session.total());
        refreshVotedList();
    }
}

void TMztjForm::showQuickInput()
{
    // Candidate names are read once, on first open; if that read fails, the window is still
    // created with whatever names were collected. Later calls reuse the same window.
    if (!m_quick) {
        QStringList names;
        guarded([&] {
            for (const Candidate &c : loadCandidates(m_db, eventId()))
                names << c.dxName;
            return Outcome::success();
        });
        m_quick = new TPyTjForm(*this, m_db, names);
    }
    m_quick->show();
    m_quick->raise();
    m_quick->activateWindow();
}

void TMztjForm::fillAll()
{
    QStringList names = m_ballot->names();
    if (guarded([&] {
            // fillByVotes edits names in place, and the panel is updated only when no error
            // occurred.
            fillByVotes(m_db, eventId(), lines(), names, minVotes());
            return Outcome::success();
        }))
        m_ballot->setNames(names);
}

void TMztjForm::addSelected()
{
    const int row = m_voted->currentRow();
    // The current row decides which person is added; the row and column from the double-click
    // signal are not used.
    const QTableWidgetItem *item = row >= 0 ? m_voted->item(row, 1) : nullptr;
    if (!item)
        return;
    QStringList names = m_ballot->names();
    // A refused add leaves the panel unchanged and shows the outcome's message.
    const Outcome outcome = addToBallot(names, item->text());
    if (!outcome)
        inform(outcome.message);
    else
        m_ballot->setNames(names);
}

void TMztjForm::done(int result)
{
    // A ballot that cannot be saved keeps the window open, so that it is not lost.
    if (!guarded([this] { return m_session.save(m_ballot->names(), m_ballot->selectedCategory()); }))
        return;
    // The quick input window is closed only after the ballot has been saved.
    if (m_quick)
        m_quick->close();
    QDialog::done(result);
}

bool TMztjForm::eventFilter(QObject *watched, QEvent *event)
{
    // The hint shows while ">>" has focus and clears when it loses focus; every event is still
    // passed on to QDialog.
    if (watched == m_fillAll && event->type() == QEvent::FocusIn)
        m_status->showMessage(u"按照得票最高的人选为基础录入。"_s);
    else if (watched == m_fillAll && event->type() == QEvent::FocusOut)
        m_status->clearMessage();
    return QDialog::eventFilter(watched, event);
}

} // namespace quorvel
