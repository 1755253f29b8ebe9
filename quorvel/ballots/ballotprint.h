#pragma once

#include "core/outcome.h"

#include <QString>

namespace quorvel {

class Database;
struct BallotSheet;
struct CpEvent;

/// "打印": fills the form's printing template for one sheet and saves the filled document in
/// `folder` under the template's file name; the window then opens it. Refused with
/// "没有设置套打模板，无法打印！" without a template, and with "操作错误！可能是模版设计或模版
/// 填写规则设置不正确." when a cell is missing or the document cannot be read or saved. On
/// success the message holds the saved file's path.
Outcome fillPrintTemplate(const Database &db, const CpEvent &event, const BallotSheet &sheet, const QString &folder);

} // namespace quorvel
