#pragma once

#include "core/outcome.h"

#include <functional>

class QWidget;

namespace quorvel {

/// Runs a change that may be refused: shows the refusal, or the database error it raised, and
/// returns the outcome (a database error counts as a refusal with its message).
Outcome runShowingMessages(QWidget *parent, const std::function<Outcome()> &change);

} // namespace quorvel
