#pragma once

#include <QDate>
#include <QLineEdit>

class QCalendarWidget;

namespace quorvel {

/// An edit for a date that may be unknown: typed as "yyyy-mm-dd" or "yyyy-m-d" (also with "."
/// or "/"), or picked from a calendar that opens at the field's date, or at today when the field
/// is empty. Text that is not (yet) a date is shown red with a hint instead of being blanked.
class DateEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit DateEdit(QWidget *parent = nullptr);

    /// The date shown; invalid when the field is empty or holds no readable date.
    QDate date() const;
    /// Shows a date; an invalid one, or 1900-01-01 and before (the stored "no date"), empties it.
    void setDate(const QDate &date);
    /// True when the field is empty or holds a date.
    bool hasReadableDate() const;

    /// Opens the calendar below the field; returns it (owned by its pop-up, which closes on a pick
    /// or when it loses focus).
    QCalendarWidget *openCalendar();

Q_SIGNALS:
    void dateChanged(const QDate &date);

private:
    void showReadability();
};

} // namespace quorvel
