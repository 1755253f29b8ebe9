#pragma once

namespace quorvel {

class Database;

/// The menu command "数据库升级": adds the ballot count columns tb_cp.ValidP, tb_cpdetail.validP,
/// tb_cpdetail.tValidP and tb_cp.UnValidP, each on its own; a column that cannot be added (it
/// is usually there already) is passed over without a message. Returns how many were added.
int runManualColumnUpgrade(Database &db);

} // namespace quorvel
