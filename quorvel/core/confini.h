#pragma once

#include <QString>

namespace quorvel {

/// "CONF.ini": section "系统", key "debug", the level of the start-up trace. 0 when the file,
/// section or key is missing, or the value is not an integer. The file may be UTF-8 or GBK.
int readDebugLevel(const QString &iniPath);

/// A trace with number n is shown when the level is greater than n.
inline bool traceVisible(int debugLevel, int n)
{
    return debugLevel > n;
}

} // namespace quorvel
