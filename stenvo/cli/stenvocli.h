#pragma once

#include <QStringList>

#include <ostream>
#include <string>

namespace stenvo::cli {

// Runs one stenvo-cli command. `arguments` excludes the program name. Results go to
// `out` as UTF-8 JSON, failure messages to `err`. Returns the exit status:
// 0 success, 1 the command failed, 2 wrong usage.
int runStenvoCli(const QStringList &arguments, std::ostream &out, std::ostream &err);

// Says what is wrong with the command line, then shows the usage text; returns 2.
int usageError(std::ostream &err, const std::string &problem);

} // namespace stenvo::cli
