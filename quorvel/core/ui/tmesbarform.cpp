/*
 * Implements the wait window as a frameless, top-most widget with a bold caption over a progress
 * bar. The first one constructed becomes the process-wide instance that instance and
 * progressOrNone hand out. Callers start it, step it and then finish it. Start and step pump
 * pending non-input events so the window repaints during long work on the same thread.
 */
#include "tmesbarform.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace quorvel {

namespace {
TMesBarForm *g_instance = nullptr;
} // namespace

TMesBarForm::TMesBarForm(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_caption(new QLabel(QStringLiteral("正在更新数据,请等待......"), this))
    , m_bar(new QProgressBar(this))
{
    setObjectName(QStringLiteral("TMesBarForm"));
    QFont bold = m_caption->font();
    bold.setBold(true);
    m_caption->setFont(bold);
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_caption);
    layout->addWidget(m_bar);
    setFixedSize(420, 80);
    setStyleSheet(QStringLiteral("#TMesBarForm { border: 1px solid palette(dark); }"));
    // Only the first window constructed is registered. Later ones work but are never returned by
    // instance.
    if (!g_instance)
        g_instance = this;
}

TMesBarForm *TMesBarForm::instance()
{
    return g_instance;
}

Progress &TMesBarForm::progressOrNone()
{
    // Returned when no window was made, so callers can report progress without testing for null.
    static NullProgress none;
    if (g_instance)
        return *g_instance;
    return none;
}

void TMesBarForm::setCaption(const QString &caption)
{
    m_caption->setText(caption);
}

QString TMesBarForm::caption() const
{
    return m_caption->text();
}

int TMesBarForm::value() const
{
    return m_bar->value();
}

int TMesBarForm::maximum() const
{
    return m_bar->maximum();
}

void TMesBarForm::start(const QString &caption, int maximum)
{
    if (!caption.isEmpty())
        setCaption(caption);
    // A maximum below 1 becomes 1, so the range is never 0..0, which would make the bar show a
    // busy indicator.
    m_bar->setRange(0, qMax(1, maximum));
    m_bar->setValue(0);
    // Centres the fixed 420×80 window on the primary screen's available area.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    // Paints the window now. User input stays queued, so the user cannot act while the operation
    // runs.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TMesBarForm::step(int by)
{
    // Clamped at the maximum, so extra steps do not run past the range.
    m_bar->setValue(qMin(m_bar->maximum(), m_bar->value() + by));
    // Repaint now and then only: a step per row of a large import must not cost a repaint each.
    static int counter = 0;
    // The counter is static, so it is shared by all instances and runs. Steps 16, 32 and so on
    // repaint, and so does the step that reaches the maximum.
    if (++counter % 16 == 0 || m_bar->value() == m_bar->maximum())
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TMesBarForm::finish()
{
    hide();
    m_bar->setValue(0);
}

} // namespace quorvel
