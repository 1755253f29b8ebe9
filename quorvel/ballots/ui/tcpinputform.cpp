/*
 * Runs the ballot entry dialog for one event. It loads the event and its ballot sheets, builds the
 * sheet table, side panel, centred sheet area and button row, and creates a BallotInputSession for
 * each sheet it focuses. Paging, imports, exports and printing go through afterSaving, which first
 * saves the shown ballot automatically; maintenance actions ask first and then reload the number
 * the session returns. loadBallot raises m_loading so the spin box's own change does not load
 * again. An application-wide event filter catches the window's paging and quick-entry keys.
 * refuseInput leaves only "关 闭" usable when input is impossible.
 */
#include "tcpinputform.h"

#include "ballotfiledialogs.h"
#include "ballots/markstring.h"
#include "ballotsheettable.h"
#include "core/ui/messages.h"
#include "database/database.h"
#include "database/ui/databaseerrors.h"
#include "evaluation/sheetfit.h"
#include "forms/ui/sheetwidget.h"
#include "tform5.h"
#include "tquickinputform.h"
#include "treadjdkform.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

namespace quorvel {

using namespace Qt::StringLiterals;

TCPInputForm::TCPInputForm(Database &db, int eventId, QWidget *parent)
    : QDialog(parent)
    , askImportFile(&TReadJdkForm::ask)
    , m_db(db)
    , m_event(loadEvent(db, eventId).value_or(CpEvent{}))
    , m_sheetList(loadSheets(db, eventId))
    , m_splitter(new QSplitter)
    , m_sheets(new BallotSheetTable(m_sheetList))
    , m_side(new BallotSidePanel(m_event))
    , m_scroll(new CentredSheetArea)
    , m_sheet(m_scroll->sheet())
    , m_advancedMenu(new QMenu(this))
    , m_cardReaderMenu(new QMenu(this))
    , m_quick(new TQuickInputForm(this))
    , m_paste(new TForm5(this))
{
    setWindowTitle(u"测评表录入"_s);
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    auto *centre = new QWidget;
    auto *centreLayout = new QHBoxLayout(centre);
    centreLayout->setContentsMargins(0, 0, 0, 0);
    centreLayout->addWidget(m_side);
    centreLayout->addWidget(m_scroll, 1);
    m_splitter->addWidget(m_sheets);
    m_splitter->addWidget(centre);
    m_splitter->setStretchFactor(1, 1);
    // The sheet table is shown only when there are at least two sheets to choose between.
    m_sheets->setVisible(m_sheetList.size() >= 2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_splitter, 1);
    buildButtons();

    // The paging buttons join m_buttons, so button() finds them and refuseInput disables them.
    m_buttons << m_side->previousButton() << m_side->nextButton();
    connect(m_side->previousButton(), &QPushButton::clicked, this, &TCPInputForm::previousBallot);
    connect(m_side->nextButton(), &QPushButton::clicked, this, &TCPInputForm::nextBallot);
    connect(m_side->ordBox(), &QSpinBox::valueChanged, this, [this](int ord) {
        // Skipped while loadBallot sets the box, and when the number is already shown.
        if (!m_loading && ord != currentOrd())
            goToBallot(ord);
    });
    connect(m_quick, &TQuickInputForm::copyRequested, this, &TCPInputForm::copyQuickRange);
    connect(m_quick, &TQuickInputForm::categoryChosen, this, [this](int category) {
        if (m_session)
            m_session->chooseCategory(category);
    });
    connect(m_quick, &TQuickInputForm::pageUp, this, &TCPInputForm::previousBallot);
    connect(m_quick, &TQuickInputForm::pageDown, this, &TCPInputForm::nextBallot);
    // Installed application-wide so key presses in child widgets reach eventFilter; the destructor
    // removes it.
    qApp->installEventFilter(this);

    runGuarded(this, [this] {
        QString formRefusal;
        // The sheet is built only for a loaded event; createForForm reports its reason in
        // formRefusal.
        const bool built = m_event.id != 0 && m_sheet->createForForm(m_db, m_event.cpbId, &formRefusal);
        const QString refusal = BallotInput::refusal(m_event.id != 0, built, formRefusal, int(m_sheetList.size()));
        if (!refusal.isEmpty())
            return refuseInput(refusal);
        m_sheet->activateForInput();
        m_quick->attachSheet(m_sheet, extendedForm()); // once the sheet of the form is built
        if (const Outcome fits = checkSheetsFitBallot(m_db, m_event.id); !fits) // named, as the statistics run names it
            QTimer::singleShot(0, this, [this, message = fits.message] { showInfo(this, message); });
        m_scroll->recentre();
        // Rows already focused are ignored, so selecting the current sheet again does not rebuild
        // its session.
        connect(m_sheets, &QTableWidget::currentCellChanged, this, [this](int row) {
            if (row >= 0 && row != m_sheetIndex)
                runGuarded(this, [this, row] { focusSheet(row); });
        });
        m_sheets->setCurrentCell(0, 0);
        // If setCurrentCell emitted no change, the first sheet is focused directly.
        if (m_sheetIndex < 0)
            focusSheet(0);
    });
    resize(1100, 720);
}

TCPInputForm::~TCPInputForm()
{
    qApp->removeEventFilter(this);
}

void TCPInputForm::buildButtons()
{
    auto *buttons = new QHBoxLayout;
    const auto add = [this, buttons](const QString &caption) {
        auto *b = new QPushButton(caption);
        // Button clicks leave the focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
        m_buttons << b;
        buttons->addWidget(b);
        return b;
    };
    connect(add(u"键盘输入"_s), &QPushButton::clicked, this, &TCPInputForm::openQuickInput);
    connect(add(u"保存"_s), &QPushButton::clicked, this, &TCPInputForm::saveBallot);
    connect(add(u"取消"_s), &QPushButton::clicked, this, &TCPInputForm::cancelBallot);
    m_advancedMenu->addAction(u"当前位置插入新测评页"_s, this, &TCPInputForm::insertBallot);
    m_advancedMenu->addAction(u"删除当前测评页"_s, this, &TCPInputForm::deleteBallot);
    m_advancedMenu->addAction(u"全部删除"_s, this, &TCPInputForm::deleteAllBallots);
    m_advancedMenu->addAction(u"清理空白页并重新排序"_s, this, &TCPInputForm::cleanUpBallots);
    // Offered but inert: copies of a ballot are made through the quick-entry window's "复制".
    m_advancedMenu->addAction(u"复制本页"_s)->setEnabled(false);
    add(u"高级..."_s)->setMenu(m_advancedMenu);
    m_cardReaderMenu->addAction(u"读入文件"_s, this, &TCPInputForm::importFile);
    m_cardReaderMenu->addAction(u"粘贴录入"_s, this, &TCPInputForm::pasteLines);
    add(u"读入机读卡"_s)->setMenu(m_cardReaderMenu);
    QPushButton *exportButton = add(u"导出"_s);
    exportButton->setToolTip(u"将录入的原始数据按照机读卡格式导出，可用于实现多人分工录入"_s);
    connect(exportButton, &QPushButton::clicked, this, &TCPInputForm::exportBallots);
    connect(add(u"打印"_s), &QPushButton::clicked, this, &TCPInputForm::printSheet);
    buttons->addStretch();
    // refuseInput finds this button by its exact caption, including the space.
    connect(add(u"关 闭"_s), &QPushButton::clicked, this, &TCPInputForm::accept);
    // layout() is the QVBoxLayout made in the constructor, so this must run after it exists.
    static_cast<QVBoxLayout *>(layout())->addLayout(buttons);
}

QPushButton *TCPInputForm::button(const QString &caption) const
{
    for (QPushButton *b : m_buttons)
        if (b->text() == caption)
            return b;
    return nullptr;
}

void TCPInputForm::refuseInput(const QString &reason)
{
    for (QPushButton *b : std::as_const(m_buttons))
        b->setEnabled(b->text() == u"关 闭");
    m_side->ordBox()->setEnabled(false);
    m_scroll->showRefusal(reason);
}

bool TCPInputForm::extendedForm() const
{
    return m_sheet->model() && m_sheet->model()->className() == u"TMCPFrame"; // the form's kind, not the event's
}

void TCPInputForm::focusSheet(int index)
{
    // The previous sheet's shown ballot is saved before its session is replaced.
    if (m_session)
        saveCurrent(BallotStore::SaveMode::Automatic);
    m_sheetIndex = index;
    const BallotSheet &sheet = m_sheetList[size_t(index)];
    m_session = std::make_unique<BallotInputSession>(
        m_db, m_event.id, sheet.cpbyid, m_session ? m_session->lastCategory() : 1, m_session && m_session->changed());
    m_sheet->setHeader(BallotInput::headerText(m_event, sheet, m_sheet->model()->acceptsNames()), m_event.tbrlb);
    m_sheet->setNames(sheet.names);
    m_sheet->setCategoryCount(m_event.tbrlbs);
    m_quick->setCategoryNames(BallotInput::categoryNames(m_event));
    m_quick->setPositionCount(m_sheet->positionCount());
    // Every newly focused sheet starts at ballot 1.
    loadBallot(1);
    recount();
    m_scroll->recentre();
}

void TCPInputForm::loadBallot(int ord)
{
    // Held while the spin box is set, so its valueChanged handler does not call goToBallot.
    m_loading = true;
    const BallotInputSession::Shown shown = m_session->show(ord);
    // The box shows the session's number, which may differ from the one asked for.
    m_side->ordBox()->setValue(m_session->ord());
    m_sheet->setCategory(shown.category);
    m_sheet->setMarks(shown.marks);
    m_quick->showBallot(m_session->ord());
    m_loading = false;
}

bool TCPInputForm::saveCurrent(BallotStore::SaveMode mode)
{
    if (!m_session)
        return false;
    const QString marks = m_sheet->marks();
    // Declining the blank-page question writes nothing and returns false.
    if (BallotStore::needsBlankQuestion(marks, mode) && !askOkCancel(this, u"确认保存空白页？"_s))
        return false;
    const BallotInputSession::Saved saved = m_session->save(marks, m_sheet->category(), mode);
    if (!saved.written)
        return false;
    // A non-zero movedTo means another user changed this sheet's pages meanwhile, and the ballot
    // was stored under that number instead.
    if (saved.movedTo != 0)
        showInfo(this, u"其他用户同时修改了本表的测评页，本页已保存为第%1页。"_s.arg(saved.movedTo));
    // Reloading shows the ballot as stored, at the session's current number.
    loadBallot(m_session->ord());
    recount();
    return true;
}

void TCPInputForm::recount()
{
    if (m_session)
        m_side->showCounts(m_session->store().count());
}

void TCPInputForm::afterSaving(const std::function<void()> &work)
{
    if (m_session)
        runGuarded(this, [this, &work] {
            // The work runs whether or not this save wrote anything, for example after a declined
            // blank-page question.
            saveCurrent(BallotStore::SaveMode::Automatic);
            work();
        });
}

void TCPInputForm::moveBy(int step)
{
    // Clamped at 1: "上一页" on ballot 1 just reloads ballot 1.
    afterSaving([this, step] { loadBallot(std::max(currentOrd() + step, 1)); });
}

void TCPInputForm::goToBallot(int ord)
{
    afterSaving([this, ord] { loadBallot(ord); });
}

void TCPInputForm::saveBallot()
{
    runGuarded(this, [this] { saveCurrent(BallotStore::SaveMode::Explicit); });
}

void TCPInputForm::cancelBallot()
{
    if (m_session)
        runGuarded(this, [this] { loadBallot(currentOrd()); });
}

void TCPInputForm::maintain(const QString &question, const std::function<int()> &change)
{
    if (!m_session || !askOkCancel(this, question))
        return;
    runGuarded(this, [this, &change] {
        // Each change returns the ballot number to show next.
        loadBallot(change());
        recount();
    });
}

void TCPInputForm::insertBallot()
{
    maintain(u"确认在当前位置增加测评页？"_s, [this] { return m_session->insertHere(); });
}

void TCPInputForm::deleteBallot()
{
    maintain(u"确认删除当前测评页？"_s, [this] { return m_session->deleteHere(); });
}

void TCPInputForm::deleteAllBallots()
{
    // The session is told whether this is the event's only sheet.
    maintain(u"确认清空所有测评页？"_s, [this] { return m_session->deleteAll(m_sheetList.size() == 1); });
}

void TCPInputForm::cleanUpBallots()
{
    maintain(u"确认删除所有未录入的页码（强制保存的空白页除外）,并重新排序？"_s, [this] {
        // Saved first, so the shown ballot's marks are part of the renumbering.
        saveCurrent(BallotStore::SaveMode::Automatic);
        return m_session->renumber();
    });
}

void TCPInputForm::openQuickInput()
{
    if (m_session)
        m_quick->openOnSheet();
}

void TCPInputForm::copyQuickRange()
{
    if (!m_session)
        return;
    const int from = m_quick->rangeFrom();
    const int to = m_quick->rangeTo();
    // An empty range (from after to) copies nothing.
    if (from > to)
        return;
    // The marks are taken from the typed text before any save reloads the sheet.
    const QString marks = MarkString::fromTyped(m_quick->typedText(), extendedForm());
    runGuarded(this, [this, from, to, &marks] {
        // An edit of a ballot outside the range is kept; one inside is replaced by the copy.
        if (currentOrd() < from || currentOrd() > to)
            saveCurrent(BallotStore::SaveMode::Automatic);
        showStored(m_session->copyToRange(from, to, marks, m_quick->chosenCategory()));
    });
}

void TCPInputForm::importFileFrom(const QString &proposedPath)
{
    QString path = proposedPath;
    BallotImportOptions options;
    afterSaving([this, &path, &options] {
        if (askImportFile(this, &path, &options))
            showStored(importBallotFile(this, m_db, *m_session, path, options, m_sheet->positionCount()));
    });
}

void TCPInputForm::pasteLines()
{
    afterSaving([this] { showStored(pasteBallots(m_db, *m_session, *m_paste)); });
}

void TCPInputForm::showStored(std::optional<int> shown)
{
    // No value means nothing was stored, so the shown ballot stays as it is.
    if (!shown)
        return;
    recount();
    loadBallot(*shown);
}

void TCPInputForm::exportBallots()
{
    // afterSaving runs only with a session, which exists only after focusSheet has set
    // m_sheetIndex.
    afterSaving([this] { exportSheetBallots(this, m_db, m_event, m_sheetList[size_t(m_sheetIndex)]); });
}

void TCPInputForm::printSheet()
{
    afterSaving([this] { printSheetTemplate(this, m_db, m_event, m_sheetList[size_t(m_sheetIndex)]); });
}

void TCPInputForm::done(int result)
{
    runGuarded(this, [this] {
        // On any close, the shown ballot is saved and the event's received count updated before
        // the dialog closes. The tool window is hidden too.
        saveCurrent(BallotStore::SaveMode::Automatic);
        if (m_event.id != 0)
            BallotStore::updateReceived(m_db, m_event.id);
    });
    m_quick->hide();
    QDialog::done(result);
}

bool TCPInputForm::eventFilter(QObject *watched, QEvent *event)
{
    // Keys typed anywhere in this window reach it first (not those of the quick-entry window or
    // of dialogs opened from here, which have their own).
    auto *widget = qobject_cast<QWidget *>(watched);
    // Non-key events, widgets in other windows, and keys before any session pass through
    // unchanged.
    if (event->type() != QEvent::KeyPress || !widget || widget->window() != this || !m_session)
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const auto action = BallotInput::inputKeyOf(key->key(), key->modifiers() & Qt::KeypadModifier);
    if (action == BallotInput::InputKey::PreviousBallot)
        moveBy(-1);
    else if (action == BallotInput::InputKey::NextBallot)
        moveBy(1);
    else if (action == BallotInput::InputKey::QuickEntry && !m_quick->isVisible())
        openQuickInput();
    // Every mapped key is consumed, including the quick-entry key while the quick window is
    // already open.
    return action != BallotInput::InputKey::Other;
}

} // namespace quorvel
