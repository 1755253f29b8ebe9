#pragma once

#include <QString>

#include <vector>

namespace quorvel {

class Database;

/// A comment phrase of the phrase tree (`tb_pyj`); "**" in the content stands for the cadre's name.
struct CommentPhrase
{
    int id = 0;
    int pid = 0; // 0 at the top level
    QString desc;
    QString content;
};

/// The comment phrases kept in `tb_pyj`, for the phrase editor "评语助手编辑器".
namespace CommentPhrases {

std::vector<CommentPhrase> all(const Database &db);
/// A new top-level phrase with the next key; returns it.
CommentPhrase add(Database &db, const QString &desc = {}, const QString &content = {});
void update(Database &db, const CommentPhrase &phrase);
/// Deletes one phrase; the phrases directly under it move up to its parent (nothing else is
/// deleted), in one transaction.
void remove(Database &db, int id);
/// Moves a phrase under another (0: to the top level). Refused (false) when the new parent is
/// the phrase itself or lies under it.
bool reparent(Database &db, int id, int newParentId);

} // namespace CommentPhrases

} // namespace quorvel
