#pragma once

#include <QStringList>

#include <ostream>

namespace stenvo::cli {

// stenvo-cli grid --rows R --cols C --origin X,Y --step DX,DY [--box W,H] [--values ABCD]
//                 [--side a|b] IN.tpl OUT.tpl
// Adds a regular answer grid to a template. Returns the exit status.
int runGrid(const QStringList &args, std::ostream &out, std::ostream &err);

// The usage lines of the command.
extern const char *const kGridUsage;

} // namespace stenvo::cli
