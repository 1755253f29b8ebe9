#pragma once

#include "core/outcome.h"

#include <QString>

namespace quorvel {

/// "启用扫描仪识别": the scanner recognition program is started by a command kept in the
/// setting "ScannerCommand" (default "Optivane.exe", found on the search path), without
/// arguments of its own unless the command gives some.
namespace ScannerProgram {

QString command();
void setCommand(const QString &command);

/// Starts the program detached; refused with a message naming the command when it cannot be
/// started.
Outcome start();

} // namespace ScannerProgram

} // namespace quorvel
