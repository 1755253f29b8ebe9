#pragma once

#include "mainids.h"

#include <QStringList>

class QWidget;

namespace quorvel {

/// A page that holds the place of a work area until its owner sets the real one: its tool bar
/// with the area's buttons (disabled; "" adds a separator, "删除…" a drop-down) and a note.
QWidget *placeholderPage(const QStringList &buttons, const QString &note, QWidget *parent);

/// The page a work area shows before its owner wires it.
QWidget *initialPage(MainPage key, QWidget *parent);

} // namespace quorvel
