#pragma once

#include <QLineEdit>

namespace quorvel {

/// An edit for month text: an optional two-digit century from 10 to 39, a two-digit year, a
/// full stop and a month 1 to 12 ("1980.3", "80.12").
class MonthEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit MonthEdit(QWidget *parent = nullptr, QChar separator = u'.');
};

} // namespace quorvel
