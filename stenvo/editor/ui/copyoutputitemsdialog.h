#pragma once

#include "side.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace stenvo {

class OffsetPanel;

// "复制输出项...": from the selected output item to a chosen one (side B only), the
// offsets and "前导数字累加".
class CopyOutputItemsDialog : public QDialog
{
    Q_OBJECT

public:
    // `names` are the output items from the selected one to the last; `preselected`
    // indexes into them.
    CopyOutputItemsDialog(const QStringList &names, int preselected, Side side, bool vertical, bool horizontal,
                          bool leadingNumber, QWidget *parent = nullptr);

    OffsetPanel *offsetPanel() const { return m_offsets; }
    // Index into `names` of the last item to copy.
    int chosenEnd() const;
    bool leadingNumber() const;

private:
    QLineEdit *m_from;
    QComboBox *m_to;
    QCheckBox *m_leadingNumber;
    OffsetPanel *m_offsets;
};

} // namespace stenvo
