#pragma once

#include <QStringList>

#include <ostream>

namespace stenvo::cli {

// stenvo-cli recognise TEMPLATE.tpl [--two-sided] IMAGE... [--out LINES.txt]
//                      [--review REVIEW.json] [--crops DIR] [--jobs N]
// One line per sheet (UTF-8, line feed) on `out` or in LINES.txt; exit 0 when every
// sheet was read, 1 when one could not be read (its line is empty), 2 for usage errors.
int runRecognise(const QStringList &args, std::ostream &out, std::ostream &err);

} // namespace stenvo::cli
