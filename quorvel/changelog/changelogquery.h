#pragma once

#include "database/changelog/changelogrecord.h"

#include <QDate>
#include <QStringList>

#include <optional>
#include <vector>

namespace quorvel {

class Database;

/// Which entries to read. Dates are local calendar days, both ends included.
struct ChangeLogFilter
{
    std::optional<int> cpid{};
    std::optional<int> wjid{};
    QDate since{};
    QDate until{};
    QStringList kinds{}; // empty: every kind
};

/// The entries the filter selects, oldest first.
std::vector<ChangeLogRecord> readChangeLog(const Database &db, const ChangeLogFilter &filter = {});

/// A stored UTC time in local time, "yyyy-MM-dd HH:mm:ss"; the text itself when it is no time.
QString localTimeText(const QString &utcTime);

/// The stored UTC text of the first moment of a local day, for comparing with `logTime`.
QString utcTextOfLocalDay(QDate day);

} // namespace quorvel
