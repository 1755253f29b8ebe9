#include "tcpinputform.h"

#include "ballots/ballotfile.h"
#include "ballots/ballotpaste.h"
#include "ballots/ballotprint.h"
#include "ballots/markstring.h"
#include "core/apppaths.h"
#include "core/progress.h"
#include "core/ui/messages.h"
#include "core/ui/savedialogs.h"
#include "core/ui/tmesbarform.h"
#include "database/database.h"
#include "database/dberror.h"
#include "database/helpers/confstore.h"
#include "database/ui/databaseerrors.h"
#include "evaluation/sheetfit.h"
#include "forms/ui/sheetwidget.h"
#include "tform5.h"
#include "tquickinputform.h"
#include "treadjdkform.h"

#include <QApplication>
#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTimer>
#include <QSplitter>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace quorvel {

namespace {

using namespace Qt::StringLiterals;

const QStringList kTotalCaptions{u"共计录入："_s, u"非空白票："_s, u"空白票："_s};
const QString kNoCategory = u"<无填表人类别>"_s;

QString counterText(const std::optional<int> &value)
{
    return value ? QString::number(*value) : QString();
}

bool runImportDialog(QWidget *parent, QString *path, BallotImportOptions *options)
{
    TReadJdkForm form(parent);
    if (!path->isEmpty())
        form.setFilePath(*path);
    if (form.exec() != QDialog::Accepted)
        return false;
    *path = form.filePath();
    *options = form.options();
    return true;
}

} // namespace

TCPInputForm::TCPInputForm(Database &db, int eventId, QWidget *parent)
    : QDialog(parent)
    , askImportFile(runImportDialog)
    , m_db(db)
    , m_event(loadEvent(db, eventId).value_or(CpEvent{}))
    , m_sheetList(loadSheets(db, eventId))
    , m_splitter(new QSplitter)
    , m_sheets(new QTableWidget)
    , m_ordBox(new QSpinBox)
    , m_scroll(new QScrollArea)
    , m_sheetHolder(new QWidget)
    , m_sheet(new SheetWidget(m_sheetHolder))
    , m_advancedMenu(new QMenu(this))
    , m_cardReaderMenu(new QMenu(this))
    , m_quick(new TQuickInputForm(this))
    , m_paste(new TForm5(this))
{
    setWindowTitle(u"测评表录入"_s);
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    // Sheets of the event.
    m_sheets->setColumnCount(3);
    m_sheets->setHorizontalHeaderLabels({u"测评表"_s, u"包含干部"_s, u"已统计(页)"_s});
    m_sheets->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_sheets->setSelectionMode(QAbstractItemView::SingleSelection);
    m_sheets->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_sheets->verticalHeader()->hide();
    m_sheets->setRowCount(int(m_sheetList.size()));
    for (int row = 0; row < int(m_sheetList.size()); ++row) {
        const BallotSheet &s = m_sheetList[size_t(row)];
        m_sheets->setItem(row, 0, new QTableWidgetItem(s.name));
        m_sheets->setItem(row, 1, new QTableWidgetItem(s.names.join(u"、"_s)));
        m_sheets->setItem(row, 2, new QTableWidgetItem(QString::number(s.RevP)));
    }
    m_sheets->resizeColumnsToContents();

    // Side panel: ballot number, paging and counters.
    auto *side = new QWidget;
    auto *sideLayout = new QVBoxLayout(side);
    auto *ordRow = new QHBoxLayout;
    ordRow->addWidget(new QLabel(u"第"_s));
    m_ordBox->setRange(1, 9999999);
    m_ordBox->setKeyboardTracking(false);
    ordRow->addWidget(m_ordBox, 1);
    ordRow->addWidget(new QLabel(u"页"_s));
    sideLayout->addLayout(ordRow);
    const auto addButton = [this](const QString &caption, QLayout *layout) {
        auto *b = new QPushButton(caption);
        b->setFocusPolicy(Qt::NoFocus);
        m_buttons << b;
        layout->addWidget(b);
        return b;
    };
    connect(addButton(u"上一页"_s, sideLayout), &QPushButton::clicked, this, &TCPInputForm::previousBallot);
    connect(addButton(u"下一页"_s, sideLayout), &QPushButton::clicked, this, &TCPInputForm::nextBallot);
    auto *counters = new QGridLayout;
    int row = 0;
    for (int i = 0; i < 3; ++i) {
        counters->addWidget(new QLabel(kTotalCaptions[i]), row, 0);
        m_totals[size_t(i)] = new QLabel;
        counters->addWidget(m_totals[size_t(i)], row++, 1);
    }
    for (int i = 0; i < 4; ++i) {
        const QString name = m_event.tbrlb[size_t(i)].trimmed();
        m_categoryCaptions[size_t(i)] = new QLabel(name.isEmpty() ? u"类型%1"_s.arg(i + 1) : name);
        m_categoryCaptions[size_t(i)]->setObjectName(u"类型%1"_s.arg(i + 1));
        m_categoryCounts[size_t(i)] = new QLabel;
        counters->addWidget(m_categoryCaptions[size_t(i)], row, 0);
        counters->addWidget(m_categoryCounts[size_t(i)], row++, 1);
    }
    counters->addWidget(new QLabel(kNoCategory), row, 0);
    m_noCategoryCount = new QLabel;
    counters->addWidget(m_noCategoryCount, row, 1);
    sideLayout->addLayout(counters);
    sideLayout->addStretch();

    // The drawn ballot.
    m_scroll->setWidget(m_sheetHolder);
    m_scroll->setWidgetResizable(false);
    m_scroll->viewport()->installEventFilter(this);

    auto *centre = new QWidget;
    auto *centreLayout = new QHBoxLayout(centre);
    centreLayout->setContentsMargins(0, 0, 0, 0);
    centreLayout->addWidget(side);
    centreLayout->addWidget(m_scroll, 1);
    m_splitter->addWidget(m_sheets);
    m_splitter->addWidget(centre);
    m_splitter->setStretchFactor(1, 1);
    m_sheets->setVisible(m_sheetList.size() >= 2);
    connect(m_splitter, &QSplitter::splitterMoved, this, &TCPInputForm::centreSheet);

    // Buttons.
    auto *buttons = new QHBoxLayout;
    connect(addButton(u"键盘输入"_s, buttons), &QPushButton::clicked, this, &TCPInputForm::openQuickInput);
    connect(addButton(u"保存"_s, buttons), &QPushButton::clicked, this, &TCPInputForm::saveBallot);
    connect(addButton(u"取消"_s, buttons), &QPushButton::clicked, this, &TCPInputForm::cancelBallot);
    m_advancedMenu->addAction(u"当前位置插入新测评页"_s, this, &TCPInputForm::insertBallot);
    m_advancedMenu->addAction(u"删除当前测评页"_s, this, &TCPInputForm::deleteBallot);
    m_advancedMenu->addAction(u"全部删除"_s, this, &TCPInputForm::deleteAllBallots);
    m_advancedMenu->addAction(u"清理空白页并重新排序"_s, this, &TCPInputForm::cleanUpBallots);
    addButton(u"高级..."_s, buttons)->setMenu(m_advancedMenu);
    m_cardReaderMenu->addAction(u"读入文件"_s, this, &TCPInputForm::importFile);
    m_cardReaderMenu->addAction(u"粘贴录入"_s, this, &TCPInputForm::pasteLines);
    addButton(u"读入机读卡"_s, buttons)->setMenu(m_cardReaderMenu);
    QPushButton *exportButton = addButton(u"导出"_s, buttons);
    exportButton->setToolTip(u"将录入的原始数据按照机读卡格式导出，可用于实现多人分工录入"_s);
    connect(exportButton, &QPushButton::clicked, this, &TCPInputForm::exportBallots);
    connect(addButton(u"打印"_s, buttons), &QPushButton::clicked, this, &TCPInputForm::printSheet);
    buttons->addStretch();
    connect(addButton(u"关 闭"_s, buttons), &QPushButton::clicked, this, &TCPInputForm::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_splitter, 1);
    layout->addLayout(buttons);

    connect(m_ordBox, &QSpinBox::valueChanged, this, [this](int ord) {
        if (!m_loading && ord != m_ord)
            goToBallot(ord);
    });
    connect(m_quick, &TQuickInputForm::textTyped, this, &TCPInputForm::quickTextTyped);
    connect(m_quick, &TQuickInputForm::copyRequested, this, &TCPInputForm::copyQuickRange);
    connect(m_quick, &TQuickInputForm::pageUp, this, &TCPInputForm::previousBallot);
    connect(m_quick, &TQuickInputForm::pageDown, this, &TCPInputForm::nextBallot);
    m_quick->installEventFilter(this);
    qApp->installEventFilter(this);

    runGuarded(this, [this] {
        QString refusal;
        if (m_event.id == 0 || !m_sheet->createForForm(m_db, m_event.cpbId, &refusal) || m_sheetList.empty()) {
            for (QPushButton *b : std::as_const(m_buttons))
                b->setEnabled(b->text() == u"关 闭");
            m_ordBox->setEnabled(false);
            return;
        }
        m_sheet->activateForInput();
        if (const Outcome fits = checkSheetsFitBallot(m_db, m_event.id); !fits) // named, as the statistics run names it
            QTimer::singleShot(0, this, [this, message = fits.message] { showInfo(this, message); });
        m_sheetHolder->resize(m_sheet->size() + QSize(16, 16));
        connect(m_sheets, &QTableWidget::currentCellChanged, this, [this](int row) {
            if (row >= 0 && row != m_sheetIndex)
                runGuarded(this, [this, row] { focusSheet(row); });
        });
        m_sheets->setCurrentCell(0, 0);
        if (m_sheetIndex < 0)
            focusSheet(0);
    });
    resize(1100, 720);
}

TCPInputForm::~TCPInputForm()
{
    qApp->removeEventFilter(this);
}

QPushButton *TCPInputForm::button(const QString &caption) const
{
    for (QPushButton *b : m_buttons)
        if (b->text() == caption)
            return b;
    return nullptr;
}

QLabel *TCPInputForm::counter(const QString &caption) const
{
    const qsizetype total = kTotalCaptions.indexOf(caption);
    if (total >= 0)
        return m_totals[size_t(total)];
    for (int i = 0; i < 4; ++i)
        if (caption == u"类型%1"_s.arg(i + 1))
            return m_categoryCounts[size_t(i)];
    return caption == kNoCategory ? m_noCategoryCount : nullptr;
}

bool TCPInputForm::extendedForm() const
{
    return m_sheet->model() && m_sheet->model()->className() == u"TMCPFrame"; // the form's kind, not the event's
}

void TCPInputForm::focusSheet(int index)
{
    if (m_store)
        saveCurrent(BallotStore::SaveMode::Automatic);
    m_sheetIndex = index;
    const BallotSheet &sheet = m_sheetList[size_t(index)];
    m_store = std::make_unique<BallotStore>(m_db, m_event.id, sheet.cpbyid);
    SheetModel *model = m_sheet->model();
    const bool single = !model->acceptsNames() && sheet.names.size() == 1;
    m_sheet->setHeader(single ? sheet.names.first() : m_event.dw, m_event.tbrlb);
    m_sheet->setNames(sheet.names);
    m_sheet->setCategoryCount(m_event.tbrlbs);
    QStringList categories;
    for (int i = 0; i < std::clamp(m_event.tbrlbs, 0, 4); ++i)
        categories << m_event.tbrlb[size_t(i)];
    m_quick->setCategoryNames(categories);
    m_quick->setPositionCount(m_sheet->positionCount());
    loadBallot(1);
    recount();
    centreSheet();
}

void TCPInputForm::loadBallot(int ord)
{
    m_loading = true;
    m_ord = std::max(ord, 1);
    m_ordBox->setValue(m_ord);
    const std::optional<Ballot> ballot = m_store->load(m_ord);
    if (ballot) {
        m_loadedId = ballot->id;
        m_sheet->setCategory(ballot->tbrlb);
        m_sheet->setMarks(ballot->abcd);
        m_lastCategory = ballot->tbrlb;
    } else {
        m_loadedId = 0;
        m_sheet->setMarks(QString());
        m_sheet->setCategory(m_lastCategory);
    }
    if (m_quick->isVisible())
        m_quick->showMarks(MarkString::withoutTrailingStars(m_sheet->marks()));
    m_loading = false;
}

bool TCPInputForm::saveCurrent(BallotStore::SaveMode mode)
{
    if (!m_store)
        return false;
    const QString marks = m_sheet->marks();
    const int category = m_sheet->category();
    if (BallotStore::needsBlankQuestion(marks, mode) && !askOkCancel(this, u"确认保存空白页？"_s))
        return false;
    const BallotStore::SaveResult saved = m_store->save(m_ord, m_loadedId, marks, category, mode);
    if (!saved.written)
        return false;
    m_lastCategory = category;
    m_changed = true;
    if (saved.ord != m_ord) {
        showInfo(this, u"其他用户同时修改了本表的测评页，本页已保存为第%1页。"_s.arg(saved.ord));
        m_ord = saved.ord;
    }
    loadBallot(m_ord);
    recount();
    return true;
}

void TCPInputForm::recount()
{
    if (!m_store)
        return;
    const BallotCounts counts = m_store->count();
    m_totals[0]->setText(counterText(counts.total));
    m_totals[1]->setText(counterText(counts.nonBlank));
    m_totals[2]->setText(counterText(counts.blank));
    for (int i = 0; i < 4; ++i)
        m_categoryCounts[size_t(i)]->setText(counterText(counts.perCategory[size_t(i)]));
    m_noCategoryCount->setText(counterText(counts.withoutCategory));
    m_noCategoryCount->setStyleSheet(counts.withoutCategory.value_or(0) != 0 ? u"color: red;"_s : QString());
}

void TCPInputForm::previousBallot()
{
    runGuarded(this, [this] {
        saveCurrent(BallotStore::SaveMode::Automatic);
        if (m_ord > 1)
            loadBallot(m_ord - 1);
    });
}

void TCPInputForm::nextBallot()
{
    runGuarded(this, [this] {
        saveCurrent(BallotStore::SaveMode::Automatic);
        loadBallot(m_ord + 1);
    });
}

void TCPInputForm::goToBallot(int ord)
{
    runGuarded(this, [this, ord] {
        saveCurrent(BallotStore::SaveMode::Automatic);
        loadBallot(ord);
    });
}

void TCPInputForm::saveBallot()
{
    runGuarded(this, [this] { saveCurrent(BallotStore::SaveMode::Explicit); });
}

void TCPInputForm::cancelBallot()
{
    runGuarded(this, [this] { loadBallot(m_ord); });
}

void TCPInputForm::insertBallot()
{
    if (!m_store || !askOkCancel(this, u"确认在当前位置增加测评页？"_s))
        return;
    runGuarded(this, [this] {
        m_store->insertAt(m_ord);
        m_changed = true;
        loadBallot(m_ord);
        recount();
    });
}

void TCPInputForm::deleteBallot()
{
    if (!m_store || !askOkCancel(this, u"确认删除当前测评页？"_s))
        return;
    runGuarded(this, [this] {
        m_store->deleteAt(m_ord);
        m_changed = true;
        loadBallot(m_ord);
        recount();
    });
}

void TCPInputForm::deleteAllBallots()
{
    if (!m_store || !askOkCancel(this, u"确认清空所有测评页？"_s))
        return;
    runGuarded(this, [this] {
        m_store->deleteAll(m_sheetList.size() == 1);
        m_changed = true;
        loadBallot(1);
        recount();
    });
}

void TCPInputForm::cleanUpBallots()
{
    if (!m_store || !askOkCancel(this, u"确认删除所有未录入的页码（强制保存的空白页除外）,并重新排序？"_s))
        return;
    runGuarded(this, [this] {
        saveCurrent(BallotStore::SaveMode::Automatic);
        m_store->renumber();
        m_changed = true;
        loadBallot(1);
        recount();
    });
}

void TCPInputForm::openQuickInput()
{
    if (!m_store)
        return;
    m_quick->showMarks(MarkString::withoutTrailingStars(m_sheet->marks()));
    m_sheet->setQuickEntryOpen(true);
    m_quick->show();
    m_quick->raise();
    m_quick->textEdit()->setFocus();
}

void TCPInputForm::quickTextTyped(const QString &text)
{
    if (m_quick->rangeMode() && (m_ord < m_quick->rangeFrom() || m_ord > m_quick->rangeTo()))
        return;
    m_sheet->setMarks(MarkString::fromTyped(text, extendedForm()));
}

void TCPInputForm::copyQuickRange()
{
    if (!m_store)
        return;
    const int from = m_quick->rangeFrom();
    const int to = m_quick->rangeTo();
    if (from > to)
        return;
    const QString marks = MarkString::fromTyped(m_quick->typedText(), extendedForm());
    const int category = m_quick->chosenCategory();
    runGuarded(this, [this, from, to, &marks, category] {
        // An edit of a ballot outside the range is kept; one inside is replaced by the copy.
        if (m_ord < from || m_ord > to)
            saveCurrent(BallotStore::SaveMode::Automatic);
        m_store->copyToRange(from, to, marks, category);
        m_changed = true;
        recount();
        loadBallot(to);
    });
}

void TCPInputForm::importFile()
{
    importFileFrom({});
}

void TCPInputForm::importFileFrom(const QString &proposedPath)
{
    if (!m_store)
        return;
    runGuarded(this, [this] { saveCurrent(BallotStore::SaveMode::Automatic); });
    QString path = proposedPath;
    BallotImportOptions options;
    if (!askImportFile(this, &path, &options))
        return;
    runGuarded(this, [this, &path, &options] {
        BallotImport::Result result;
        try {
            result = BallotImport::importFile(m_db, *m_store, path, options, m_sheet->positionCount(),
                                              TMesBarForm::progressOrNone());
        } catch (const DbError &e) {
            showError(this, e.message() + u"\n文件中的测评票均未导入。"_s);
            return;
        }
        showInfo(this, result.outcome.message); // refused, or how many were stored and skipped
        if (!result.outcome)
            return;
        m_changed = true;
        recount();
        loadBallot(result.stored > 0 ? result.firstOrd + result.stored - 1 : m_ord);
    });
}

void TCPInputForm::pasteLines()
{
    if (!m_store)
        return;
    runGuarded(this, [this] {
        saveCurrent(BallotStore::SaveMode::Automatic);
        m_paste->setPositionsRule(ConfGet(m_db, BallotPaste::confGroup(), BallotPaste::confItem()));
        if (m_paste->exec() != QDialog::Accepted)
            return;
        ConfSet(m_db, BallotPaste::confGroup(), BallotPaste::confItem(), m_paste->positionsRule());
        const std::vector<NewBallot> ballots = BallotPaste::ballots(
            m_paste->lines(), BallotPaste::positions(m_paste->positionsRule()), m_paste->categoryChoice());
        const int first = m_store->append(ballots, false, TMesBarForm::progressOrNone());
        m_changed = true;
        recount();
        loadBallot(first > 0 ? first + int(ballots.size()) - 1 : m_ord);
    });
}

void TCPInputForm::exportBallots()
{
    if (!m_store)
        return;
    runGuarded(this, [this] {
        saveCurrent(BallotStore::SaveMode::Automatic);
        const BallotSheet &sheet = m_sheetList[size_t(m_sheetIndex)];
        const QString path =
            askSavePath(this, u"文本文件 (*.Txt)"_s, u"Txt"_s, proposedExportName(m_db, m_event.id, sheet));
        if (path.isEmpty())
            return;
        QString error;
        if (!BallotFile::write(m_db, sheet.cpbyid, path, &error)) {
            showInfo(this, error);
            return;
        }
        showInfo(this, u"按机读卡格式导出完成!\n您可以在其他机器上读入数据，实现分工录入。"_s);
    });
}

void TCPInputForm::printSheet()
{
    if (!m_store)
        return;
    runGuarded(this, [this] {
        saveCurrent(BallotStore::SaveMode::Automatic);
        const Outcome filled =
            fillPrintTemplate(m_db, m_event, m_sheetList[size_t(m_sheetIndex)], AppPaths::tempFolder());
        if (!filled) {
            showInfo(this, filled.message);
            return;
        }
        QDesktopServices::openUrl(QUrl::fromLocalFile(filled.message));
    });
}

void TCPInputForm::done(int result)
{
    runGuarded(this, [this] {
        saveCurrent(BallotStore::SaveMode::Automatic);
        if (m_event.id != 0)
            BallotStore::updateReceived(m_db, m_event.id);
    });
    m_quick->hide();
    QDialog::done(result);
}

void TCPInputForm::centreSheet()
{
    const QSize sheet = m_sheet->size() + QSize(16, 16);
    const QSize view = m_scroll->viewport()->size();
    m_sheetHolder->resize(std::max(sheet.width(), view.width()), std::max(sheet.height(), view.height()));
    const int left = std::max(0, (view.width() - sheet.width()) / 2);
    m_sheet->move(left + 8, 8);
}

void TCPInputForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    centreSheet();
}

bool TCPInputForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_quick && event->type() == QEvent::Hide)
        m_sheet->setQuickEntryOpen(false);
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        centreSheet();
    // Keys typed anywhere in this window reach it first (not those of the quick-entry window or
    // of dialogs opened from here, which have their own).
    auto *widget = qobject_cast<QWidget *>(watched);
    if (event->type() == QEvent::KeyPress && widget && widget->window() == this && m_store) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_PageUp) {
            previousBallot();
            return true;
        }
        if (key->key() == Qt::Key_PageDown) {
            nextBallot();
            return true;
        }
        const bool letter = key->key() >= Qt::Key_A && key->key() <= Qt::Key_D;
        const bool keypadDigit =
            (key->modifiers() & Qt::KeypadModifier) && key->key() >= Qt::Key_1 && key->key() <= Qt::Key_4;
        if (letter || keypadDigit) {
            if (!m_quick->isVisible())
                openQuickInput();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace quorvel
