/*
 * Handles a click on the sheet as an undoable command. In A/B mark mode on side B it sets the
 * mark. When a value is given, it inserts a point of the remembered draw size at the click into
 * the selected recognition item.
 */
#include "insertpoint.h"

#include "boxplacement.h"
#include "pointfactory.h"

namespace stenvo {

InsertPoint::InsertPoint(TemplateEditor &editor, int x, int y, const std::optional<std::u16string> &value)
    : TemplateCommand(editor, QStringLiteral("插入识别点"))
    , m_x(x)
    , m_y(y)
    , m_value(value)
{
}

void InsertPoint::apply(CStenvoDoc &doc, TreeSelection &selection)
{
    const EditorSettings &settings = m_editor.settings();
    const Side side = doc.sideShown();
    // Setting the mark does not end the command. With a value and a recognition item or point
    // selected, the same click also inserts a point.
    if (doc.editorState().abMarkMode && side == Side::B)
        setAbMarkFromClick(doc, m_x, m_y, settings);
    if (!m_value || (selection.level != NodeLevel::RecItem && selection.level != NodeLevel::Point))
        return;
    const RecPoint point =
        makeClickedPoint(doc.sheet(side), m_x, m_y, settings.drawWidth, settings.drawHeight, *m_value);
    auto &points = doc.content().outputItems[selection.outputItem].recItems[selection.recItem].points(side);
    // With a point selected, the new point goes right after it. With a recognition item selected,
    // it goes at the end, for example index 3 when 3 points exist.
    const int index = selection.level == NodeLevel::Point ? selection.point + 1 : static_cast<int>(points.size());
    points.insert(points.begin() + index, point);
    selectNode(selection, TreeSelection::pointAt(selection.outputItem, selection.recItem, index));
}

} // namespace stenvo
