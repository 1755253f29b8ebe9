#pragma once

class QWidget;

namespace quorvel {

class TDataM;

/// While the cadre link is enabled, units and persons are kept by the linked system: shows the
/// refusal and returns true. Commands that change units or persons call this first.
bool refusedWhileLinked(const TDataM &data, QWidget *parent);

} // namespace quorvel
