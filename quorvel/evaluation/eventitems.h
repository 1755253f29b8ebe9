#pragma once

#include "core/outcome.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace quorvel {

class Database;

/// The items of the event window's navigation and the rules for entering them.
namespace EventItems {

/// "测评基本信息".
QString basicInfo();
/// "得票录入".
QString input();
/// The groups in order, each with its items: "测评信息", "录入和统计", "测评结果", "操作记录".
QList<QPair<QString, QStringList>> groups();

/// Whether an item other than "测评基本信息" may be opened for the event: it must have been
/// saved ("请先选择设置测评基本信息！"), and "得票录入" needs an evaluatee ("请先选择测评对象！").
Outcome mayOpen(const Database &db, int eventId, const QString &caption);

} // namespace EventItems

} // namespace quorvel
