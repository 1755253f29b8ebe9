#pragma once

#include "ballots/ballotsheet.h"

#include <QTableWidget>

#include <vector>

namespace quorvel {

/// The input window's list of an event's ballot sheets: "测评表" (name), "包含干部" (the sheet's
/// evaluatees) and "已统计(页)" (RevP), one row chosen at a time.
class BallotSheetTable : public QTableWidget
{
    Q_OBJECT

public:
    explicit BallotSheetTable(const std::vector<BallotSheet> &sheets, QWidget *parent = nullptr);
};

} // namespace quorvel
