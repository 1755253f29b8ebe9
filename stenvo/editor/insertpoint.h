#pragma once

#include "templatecommand.h"
#include "templateeditor.h"

namespace stenvo {

// Double-click at (x, y) on the sheet: with the A/B mark mode on side B, first sets the
// A/B mark there; then, with a value, adds a point whose box reaches the remembered box
// size to the right and down: at the end of the selected recognition item, or right
// after the selected point.
class InsertPoint : public TemplateCommand
{
public:
    InsertPoint(TemplateEditor &editor, int x, int y, const std::optional<std::u16string> &value);

protected:
    void apply(CStenvoDoc &doc, TreeSelection &selection) override;

private:
    int m_x;
    int m_y;
    std::optional<std::u16string> m_value;
};

} // namespace stenvo
