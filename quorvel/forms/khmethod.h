#pragma once

#include <QString>

namespace quorvel {

/// Assessment method codes (`khmethod`) of forms and events.
namespace Khmethod {
constexpr int CadreEvaluation = 1; // 民主测评（干部）
constexpr int CadreSurvey = 2;     // 民意调查（干部）, known but never offered
constexpr int TeamEvaluation = 11; // 民主测评（班子）
constexpr int TeamSurvey = 12;     // 民意调查（班子）
constexpr int Recommendation = 21; // never a form
constexpr int Extended = 31;       // multi-grade forms
} // namespace Khmethod

/// The caption the form list shows for a code ("民主测评（干部）" for 1 …); empty for unknown codes.
QString khmethodCaption(int code);

} // namespace quorvel
