#pragma once

class QWidget;
class QObject;

namespace quorvel {

/// Makes every editor inside a container (recursively through group boxes and panels) writable
/// or read-only: line edits, spin boxes, date edits, text edits, combo boxes and check boxes
/// turn read-only; buttons and radio buttons are disabled.
void SetContainerEditable(QWidget *container, bool editable);

/// Enter moves the focus to the next control (not inside a multi-line editor, a list or on a
/// button). Installed on a dialog after its controls exist, it covers all of them.
void installEnterMovesFocus(QWidget *dialog);

} // namespace quorvel
