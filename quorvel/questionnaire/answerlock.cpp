#include "answerlock.h"

#include "database/database.h"
#include "database/helpers/advisorylock.h"

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {
// First half of the lock key, keeping these locks apart from the other advisory locks.
constexpr int kAnswerLockClass = 72;
} // namespace

void lockQuestionnaireAnswers(Database &db, int wjid)
{
    if (db.engine() == DbEngine::Postgres)
        lockUntilCommit(db, kAnswerLockClass, wjid);
    else
        db.execute(u"update tb_wjdc set tms=tms where id=?"_s, {wjid});
}

} // namespace quorvel
