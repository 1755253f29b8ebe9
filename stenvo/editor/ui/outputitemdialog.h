#pragma once

#include "coutputitem.h"
#include "editorsettings.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace stenvo {

// "设置输出项...": the fields of an output item. A new item starts from the values last
// used (settings); an item being edited shows its own.
class OutputItemDialog : public QDialog
{
    Q_OBJECT

public:
    OutputItemDialog(const COutPutItem &item, QWidget *parent = nullptr);

    // The item's values as last used, for a new output item.
    static COutPutItem fromSettings(const EditorSettings &settings);
    // Writes the values of `item` back as the ones last used.
    static void toSettings(const COutPutItem &item, EditorSettings &settings);

    // The edited fields; recognition items are not part of the dialog.
    COutPutItem item() const;

private:
    void updateEnabling();
    void keyChecked(QCheckBox *checked, QCheckBox *other);

    COutPutItem m_item;
    QLineEdit *m_name;
    QCheckBox *m_uniqueKey;
    QCheckBox *m_surveyKey;
    QComboBox *m_recognitionType;
    QComboBox *m_outputType;
    QRadioButton *m_allowMultiple;
    QRadioButton *m_forbidMultiple;
    QSpinBox *m_topLeftRow;
    QSpinBox *m_topLeftCol;
    QSpinBox *m_bottomRightRow;
    QSpinBox *m_bottomRightCol;
};

} // namespace stenvo
