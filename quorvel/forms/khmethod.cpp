/*
 * Maps an assessment method code to the caption shown in the form list. Any code other than the
 * six Khmethod constants gives an empty string.
 */
#include "khmethod.h"

namespace quorvel {

QString khmethodCaption(int code)
{
    switch (code) {
    case Khmethod::CadreEvaluation:
        return QStringLiteral("民主测评（干部）");
    case Khmethod::CadreSurvey:
        return QStringLiteral("民意调查（干部）");
    case Khmethod::TeamEvaluation:
        return QStringLiteral("民主测评（班子）");
    case Khmethod::TeamSurvey:
        return QStringLiteral("民意调查（班子）");
    case Khmethod::Recommendation:
        return QStringLiteral("民主推荐");
    case Khmethod::Extended:
        return QStringLiteral("扩展格式测评表");
    default:
        return {};
    }
}

} // namespace quorvel
