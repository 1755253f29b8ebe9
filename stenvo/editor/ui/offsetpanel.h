#pragma once

#include "pointfactory.h"
#include "side.h"

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QSpinBox;

namespace stenvo {

// The offset part of the generate and copy dialogs: the checks "纵向偏移" and "横向偏移"
// (which exclude each other) and the offsets of "主表格" and "副表格"; only the group of
// the side shown is enabled, and in it only the boxes whose check is on.
class OffsetPanel : public QWidget
{
    Q_OBJECT

public:
    OffsetPanel(Side side, bool vertical, bool horizontal, QWidget *parent = nullptr);

    void setMainOffsets(int vertical, int horizontal);
    void setSecondaryOffsets(int vertical, int horizontal);
    // The offsets of the side shown.
    void setShownOffsets(int vertical, int horizontal);

    bool verticalChecked() const;
    bool horizontalChecked() const;
    // The offsets of the side shown with the checks.
    PointOffsets offsets() const;
    int mainVertical() const;
    int mainHorizontal() const;
    int secondaryVertical() const;
    int secondaryHorizontal() const;

private:
    void updateEnabling();

    Side m_side;
    QCheckBox *m_vertical;
    QCheckBox *m_horizontal;
    QGroupBox *m_main;
    QGroupBox *m_secondary;
    QSpinBox *m_mainVertical;
    QSpinBox *m_mainHorizontal;
    QSpinBox *m_secondaryVertical;
    QSpinBox *m_secondaryHorizontal;
};

} // namespace stenvo
