#pragma once

#include "core/outcome.h"

#include <QString>
#include <QStringList>

namespace quorvel {

/// The choices of the first-use wizard's page "是否载入测试数据？".
enum class DbInitChoice {
    LinkLocalCadreSystem,   // "指定连接本机上的《Pellmire系统》"
    UseTestData,            // "使用测试数据了解本软件"
    LinkNetworkCadreSystem, // "连接《Pellmire系统》网络版"
};

/// The wizard's logic, without widgets.
namespace dbinitwizard {

/// Folders where the cadre management system is looked for, in the order they are tried.
QStringList cadreSystemFolderCandidates();

/// The folder the wizard's folder box starts with: the last candidate that holds
/// "Db/Cadre.db", or the first candidate when none does.
QString presetCadreSystemFolder(const QStringList &candidates = cadreSystemFolderCandidates());

/// The database file of the cadre system in `folder` ("Db/Cadre.db"), or empty text.
QString cadreDatabaseIn(const QString &folder);

/// "下一步 >" on the folder page: refuses with "没有找到Pellmire系统，请指定所在位置！" when the
/// folder holds no "Pellmire.exe" (the wizard shows it and goes on all the same).
Outcome checkCadreSystemFolder(const QString &folder);

/// "完成": stores the choice in the registry values "KhDbType" and "KhDbPath"; for the test
/// data, also replaces the database file "DB/cvkh.db" with the empty template "DB/KhEmpty.db"
/// (written first when it is missing). The main connection must be closed. Fails with a
/// message when the copy cannot be made; the database file is then unchanged.
Outcome applyChoice(DbInitChoice choice, const QString &cadreFolder = {});

} // namespace dbinitwizard

} // namespace quorvel
