#pragma once

#include "pointfactory.h"
#include "side.h"

#include <QDialog>

class QLineEdit;

namespace stenvo {

class OffsetPanel;

// "产生下一个项...": the name of the next item and the offsets. For a recognition item
// the name box holds "识别项" and is disabled.
class GenerateNextDialog : public QDialog
{
    Q_OBJECT

public:
    GenerateNextDialog(const QString &name, bool nameEditable, Side side, bool vertical, bool horizontal,
                       QWidget *parent = nullptr);

    OffsetPanel *offsetPanel() const { return m_offsets; }
    QString name() const;

private:
    QLineEdit *m_name;
    OffsetPanel *m_offsets;
};

} // namespace stenvo
