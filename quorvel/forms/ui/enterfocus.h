#pragma once

#include <QObject>

class QWidget;

namespace quorvel {

/// Lets the Enter key move to the next field of a dialog, as its users are used to: install on
/// the dialog with installEnterFocus(); buttons keep their own Enter.
void installEnterFocus(QWidget *dialog);

} // namespace quorvel
