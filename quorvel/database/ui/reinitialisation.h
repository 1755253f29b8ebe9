#pragma once

#include <functional>

class QWidget;

namespace quorvel {

/// The menu command "重新初始化": asks for confirmation (TReInitForm), closes the main
/// connection through `closeMainConnection`, runs the first-use wizard and tells the user to
/// restart. Returns true when the program must now end (the caller closes the main window);
/// false when the user cancelled the confirmation and nothing changed.
bool runReInitialisation(QWidget *parent, bool netEdition, const std::function<void()> &closeMainConnection);

} // namespace quorvel
