/*
 * Copies the table-properties dialog values into the template content and the editor state. It
 * then replaces a selection that no longer exists with the table, or with none when the table has
 * no name.
 */
#include "settableproperties.h"

#include "selectioneffects.h"

namespace stenvo {

SetTableProperties::SetTableProperties(TemplateEditor &editor, const TableProperties &properties)
    : TemplateCommand(editor, QStringLiteral("设置表格属性"))
    , m_properties(properties)
{
}

void SetTableProperties::apply(CStenvoDoc &doc, TreeSelection &selection)
{
    TemplateContent &content = doc.content();
    content.name = m_properties.name;
    content.description = m_properties.description;
    content.matchType = m_properties.matchType;
    content.templateNumber = m_properties.templateNumber;
    content.wordTemplateName = m_properties.wordTemplateName;
    content.loginAddress = m_properties.loginAddress;
    EditorState &state = doc.editorState();
    const bool twoSided = content.hasSecondary;
    // Side B editing requires a two-sided template, and the A/B mark mode requires side B editing.
    // Example: a one-sided template forces both off whatever the dialog says.
    state.editSideB = twoSided && m_properties.editSideB;
    state.abMarkMode = state.editSideB && m_properties.abMarkMode;
    // Percentages become fractions: 15 gives 0.15.
    state.expandHorizontal = m_properties.expandWidthPercent / 100.0;
    state.expandVertical = m_properties.expandHeightPercent / 100.0;
    if (!selectionExists(doc, selection))
        selection = content.name.empty() ? TreeSelection::none() : TreeSelection::table();
}

} // namespace stenvo
