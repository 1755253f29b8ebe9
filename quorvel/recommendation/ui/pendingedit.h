#pragma once

class QAbstractItemView;

namespace quorvel {

/// Writes the text of a cell editor that is still open into its cell and closes the editor,
/// so that a save right after typing keeps what was typed.
void commitPendingEdit(QAbstractItemView *view);

} // namespace quorvel
