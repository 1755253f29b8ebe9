#pragma once

#include <QStringList>

#include <ostream>

namespace stenvo::cli {

// Runs one stenvo-cli command. `arguments` excludes the program name. Results go to
// `out` as UTF-8 JSON, failure messages to `err`. Returns the exit status:
// 0 success, 1 the command failed, 2 wrong usage.
int runStenvoCli(const QStringList &arguments, std::ostream &out, std::ostream &err);

} // namespace stenvo::cli
