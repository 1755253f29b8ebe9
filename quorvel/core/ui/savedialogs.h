#pragma once

#include <QString>

class QWidget;

namespace quorvel {

/// The save dialog of an export: the name gets `defaultSuffix` (without dot) when the user typed
/// none. Empty when cancelled.
QString askSavePath(QWidget *parent, const QString &filter, const QString &defaultSuffix,
                    const QString &proposedName = {});

} // namespace quorvel
