#pragma once

#include <QString>
#include <QStringList>

namespace quorvel {

/// The kinds of an evaluation event (`tb_cp.cplb`) as they are stored, and the assessment
/// method code (`khmethod`) each one gives the event and its forms.
namespace EvaluationKind {

/// "干部测评", "领导班子测评", "领导班子民意调查", in this order.
QStringList all();
/// 1, 11 or 12 for the three kinds; 0 for any other text.
int khmethodOf(const QString &kind);

} // namespace EvaluationKind

} // namespace quorvel
