/*
 * Builds a line edit for optional dates. A validator rejects keystrokes that cannot lead to a
 * date. Each text change recolours the field and emits dateChanged when the text is readable, and
 * finishing an edit rewrites the date in full. A calendar pick goes through setDate() and so
 * through the same text-change path.
 */
#include "dateedit.h"

#include "core/datetext.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFrame>
#include <QPainter>
#include <QPixmap>
#include <QValidator>
#include <QVBoxLayout>

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

class TypedDateValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        // Empty text counts as Acceptable so that the date can be cleared. Text that could still
        // grow into a date is Intermediate: it stays as typed but is shown red.
        if (input.trimmed().isEmpty() || dateFromTyped(input).isValid())
            return Acceptable;
        return couldBecomeTypedDate(input) ? Intermediate : Invalid;
    }
};

// A small calendar sheet for the button in the field.
QIcon calendarIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(70, 70, 70));
    painter.setBrush(Qt::white);
    painter.drawRect(1, 2, 13, 12);
    painter.fillRect(2, 3, 12, 3, QColor(190, 60, 50));
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            painter.fillRect(3 + column * 4, 8 + row * 3, 2, 2, QColor(70, 70, 70));
    return QIcon(pixmap);
}

const QDate kStoredNoDate(1900, 1, 1);

} // namespace

DateEdit::DateEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setValidator(new TypedDateValidator(this));
    setPlaceholderText(u"yyyy-mm-dd"_s);
    QAction *calendar = addAction(calendarIcon(), QLineEdit::TrailingPosition);
    calendar->setToolTip(u"选择日期"_s);
    connect(calendar, &QAction::triggered, this, [this] { openCalendar(); });
    connect(this, &QLineEdit::textChanged, this, [this] {
        showReadability();
        // An emptied field emits dateChanged too, with an invalid date.
        if (hasReadableDate())
            Q_EMIT dateChanged(date());
    });
    // A finished date is written out in full ("2010-1-5" becomes "2010-01-05").
    connect(this, &QLineEdit::editingFinished, this, [this] {
        // Qt emits editingFinished only for Acceptable text, so half-typed input is never
        // rewritten here.
        if (date().isValid() && text() != dateText(date()))
            setText(dateText(date()));
    });
}

QDate DateEdit::date() const
{
    return dateFromTyped(text());
}

void DateEdit::setDate(const QDate &date)
{
    setText(date.isValid() && date > kStoredNoDate ? dateText(date) : QString());
}

bool DateEdit::hasReadableDate() const
{
    return text().trimmed().isEmpty() || date().isValid();
}

QCalendarWidget *DateEdit::openCalendar()
{
    // The pop-up deletes itself on close, which also destroys the calendar and ends both pick
    // connections made with the pop-up as context.
    auto *popup = new QFrame(this, Qt::Popup);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setFrameShape(QFrame::Box);
    auto *calendar = new QCalendarWidget(popup);
    const QDate shown = date().isValid() ? date() : QDate::currentDate();
    calendar->setSelectedDate(shown);
    calendar->setCurrentPage(shown.year(), shown.month());
    auto *layout = new QVBoxLayout(popup);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(calendar);
    // A click and an activation (Enter or double-click) both set the date and close the pop-up.
    // setDate() in turn fires textChanged and so dateChanged.
    const auto pick = [this, popup](const QDate &picked) {
        setDate(picked);
        popup->close();
    };
    connect(calendar, &QCalendarWidget::clicked, popup, pick);
    connect(calendar, &QCalendarWidget::activated, popup, pick);
    // The pop-up is placed at the field's lower left corner, given in screen coordinates because a
    // Popup is a top-level window.
    popup->move(mapToGlobal(QPoint(0, height())));
    popup->show();
    calendar->setFocus();
    return calendar;
}

void DateEdit::showReadability()
{
    const bool readable = hasReadableDate();
    setStyleSheet(readable ? QString() : u"color: #c00000;"_s);
    setToolTip(readable ? QString() : u"请按“yyyy-mm-dd”输入日期，如 2010-12-20 或 2010-1-5"_s);
}

} // namespace quorvel
