#include "schematables_p.h"

namespace quorvel::schemaparts {

using namespace col;
using namespace Qt::StringLiterals;

QList<TableDef> changeLogTables()
{
    // Append-only: the program inserts rows and never changes or deletes one. `seq` numbers the
    // entries without gaps (the key may skip values after a rollback); `logTime` is UTC text so
    // that both engines give back exactly the characters that were hashed.
    return {TableDef{u"tb_changelog"_s,
                     {autoKey(u"id"_s), integer(u"seq"_s), text(u"logTime"_s, 32), text(u"userName"_s, 100),
                      text(u"computer"_s, 100), integer(u"cpid"_s), integer(u"wjid"_s), text(u"subject"_s, 255),
                      text(u"kind"_s, 40), longText(u"description"_s), longText(u"beforeValue"_s),
                      longText(u"afterValue"_s), text(u"prevHash"_s, 64), text(u"hash"_s, 64)},
                     {{u"IX_tb_changelog_seq"_s, {u"seq"_s}}, {u"IX_tb_changelog_cpid"_s, {u"cpid"_s, u"seq"_s}}}}};
}

} // namespace quorvel::schemaparts
