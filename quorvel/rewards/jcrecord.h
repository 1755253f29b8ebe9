#pragma once

#include "core/outcome.h"

#include <QDate>
#include <QString>

#include <optional>

namespace quorvel {

class Database;

/// One reward or punishment of the register (a row of tb_jc).
struct JcRecord
{
    int id = 0;                             // 0 for a record not saved yet
    QString jclbx = QStringLiteral("奖类"); // "奖类" or "惩类"
    QString jclb;                           // category
    QString jcmc;                           // name of the reward or punishment
    int dxType = 0;                         // 1 a leadership team (unit), 0 a person
    int cid = 0;                            // the unit's ID or the person's CadreID
    QString dxName;                         // recipient as shown
    QString jcjg;                           // approving authority
    QString A14Z207;                        // level code of the approving authority
    QDate jcsj;                             // date of approval; null when not known
    QString jcyy;                           // reason
    QString jcsm;                           // explanation
};

/// The record with that id, or none.
std::optional<JcRecord> readJcRecord(const Database &db, int id);

/// Inserts a new record (giving it its id) or updates a saved one. A record without a
/// recipient is refused with "请选择奖惩对象!" and nothing is written.
Outcome saveJcRecord(const Database &db, JcRecord &record);

/// Removes one record.
void deleteJcRecord(const Database &db, int id);

} // namespace quorvel
