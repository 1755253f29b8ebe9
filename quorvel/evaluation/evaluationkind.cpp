/*
 * Lists the three stored event kinds and maps each one to its khmethod code by its position in
 * that list.
 */
#include "evaluationkind.h"

namespace quorvel::EvaluationKind {

QStringList all()
{
    return {QStringLiteral("干部测评"), QStringLiteral("领导班子测评"), QStringLiteral("领导班子民意调查")};
}

int khmethodOf(const QString &kind)
{
    static const int codes[] = {1, 11, 12};
    const int index = all().indexOf(kind);
    return index < 0 ? 0 : codes[index];
}

} // namespace quorvel::EvaluationKind
