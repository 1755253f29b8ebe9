/*
 * Clears the whole document, and the selection with it, as one undoable command.
 */
#include "deletetable.h"

#include <algorithm>

namespace stenvo {

DeleteTable::DeleteTable(TemplateEditor &editor)
    : TemplateCommand(editor, QStringLiteral("删除表格"))
{
}

void DeleteTable::apply(CStenvoDoc &doc, TreeSelection &selection)
{
    doc.clearContents();
    selection = TreeSelection::none();
}

} // namespace stenvo
