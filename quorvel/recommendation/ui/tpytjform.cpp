/*
 * A small always-on-top tool window, owned by the ballot-input dialog, for picking a candidate by
 * typing. Each change to the text re-filters the candidates held in QuickInput. On Enter, the
 * typed text, the entries as listed and the selected row go to QuickInput::onEnter, which decides
 * whether to write a person on the ballot, add the typed name as a new candidate, skip a ballot
 * line or clear the list. An event filter on the text box turns digits, arrows, Enter and page
 * keys into list and paging actions instead of typed text. Page and line moves are forwarded to
 * the TMztjForm that owns the window.
 */
#include "tpytjform.h"

#include "core/ui/messages.h"
#include "database/dberror.h"
#include "database/ui/columnlimits.h"
#include "recommendation/candidates.h"
#include "tjballotpanel.h"
#include "tmztjform.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel {

using namespace Qt::StringLiterals;

// Because the ballot dialog is the Qt parent, this window is destroyed with it.
TPyTjForm::TPyTjForm(TMztjForm &ballot, Database &db, const QStringList &candidates)
    : QWidget(&ballot, Qt::Tool | Qt::WindowStaysOnTopHint)
    , m_ballot(ballot)
    , m_db(db)
    , m_input(candidates)
    , m_text(new QLineEdit(this))
    , m_results(new QListWidget(this))
{
    setWindowTitle(u"推荐对象快速录入"_s);
    m_text->setPlaceholderText(u"输入姓名或拼音首字母"_s);
    // eventFilter acts only when the watched object is m_text, so the filter must sit on this box.
    m_text->installEventFilter(this);
    limitToColumn(m_text, u"tb_tjDx"_s, u"dxName"_s);
    connect(m_text, &QLineEdit::textChanged, this, &TPyTjForm::refresh);

    auto *buttons = new QHBoxLayout;
    const auto add = [this, buttons](const QString &caption, auto action) {
        auto *b = new QPushButton(caption, this);
        // With NoFocus, clicking a button leaves focus in the text box, where the key handling
        // lives.
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, action);
        buttons->addWidget(b);
    };
    add(u"上一页"_s, [this] { m_ballot.previousPage(); });
    add(u"下一页"_s, [this] { m_ballot.nextPage(); });
    add(u"退回一格"_s, [this] { m_ballot.ballot()->backOneLine(); });

    auto *help = new QLabel(u"回车录入筛选出的干部（空白时回车跳过一行），PageDown进入下一页。"_s, this);
    help->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(m_results, 1);
    layout->addLayout(buttons);
    layout->addWidget(help);
    resize(300, 380);
}

void TPyTjForm::refresh()
{
    m_results->clear();
    m_results->addItems(QuickInput::listed(m_input.matches(m_text->text())));
    // Selecting the first match after every refill means Enter or an arrow key starts from row 0
    // without any mouse work.
    if (m_results->count() > 0)
        m_results->setCurrentRow(0);
}

void TPyTjForm::enter()
{
    // onEnter is given the entries exactly as displayed, rebuilt from the widget rather than taken
    // from QuickInput.
    QStringList listed;
    for (int i = 0; i < m_results->count(); ++i)
        listed << m_results->item(i)->text();
    const QuickInput::Enter what = QuickInput::onEnter(m_text->text(), listed, m_results->currentRow());
    switch (what.kind) {
    case QuickInput::EnterKind::EnterPerson:
        entered(what.name);
        break;
    case QuickInput::EnterKind::AddTyped:
        try {
            // The name is stored as a candidate of the event first. Only when that succeeds is it
            // added to the in-memory list and written on the ballot, so a refusal or a DbError
            // leaves the list, the ballot and the typed text unchanged.
            const Outcome added = appendCandidate(m_db, m_ballot.eventId(), what.name);
            if (!added) {
                showInfo(this, added.message);
                return;
            }
        } catch (const DbError &e) {
            showError(this, e.message());
            return;
        }
        m_input.addCandidate(what.name);
        entered(what.name);
        break;
    case QuickInput::EnterKind::SkipLine:
        m_ballot.ballot()->skipLine();
        break;
    case QuickInput::EnterKind::ClearList:
        m_results->clear();
        break;
    case QuickInput::EnterKind::Nothing:
        break;
    }
}

void TPyTjForm::entered(const QString &name)
{
    m_ballot.ballot()->enterFromFocusedLine(name);
    // Clearing the text emits textChanged, so refresh() runs with an empty query; the clear()
    // below then removes whatever that left listed.
    m_text->clear();
    m_text->setFocus();
    m_results->clear();
}

bool TPyTjForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_text || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const int k = key->key();
    if (k >= Qt::Key_1 && k <= Qt::Key_9) {
        // Digits choose a numbered entry; they are never typed.
        const int row = k - Qt::Key_1;
        if (m_results->count() > 1 && row < m_results->count())
            m_results->setCurrentRow(row);
        return true;
    }
    switch (k) {
    case Qt::Key_Down:
        // Clamped to the last row; on an empty list count() - 1 is -1.
        m_results->setCurrentRow(std::min(m_results->currentRow() + 1, m_results->count() - 1));
        return true;
    case Qt::Key_Up:
        m_results->setCurrentRow(std::max(m_results->currentRow() - 1, 0));
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        enter();
        return true;
    case Qt::Key_PageDown:
        m_ballot.nextPage();
        return true;
    case Qt::Key_PageUp:
        m_ballot.previousPage();
        return true;
    default:
        // Other keys reach the line edit and are typed as usual.
        return QWidget::eventFilter(watched, event);
    }
}

} // namespace quorvel
