#pragma once

#include "templateeditor.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;

namespace stenvo {

// "设置表格属性": the table's texts, the side edited, the A/B mark mode and the expansion.
class TablePropertiesDialog : public QDialog
{
    Q_OBJECT

public:
    TablePropertiesDialog(const CStenvoDoc &doc, const EditorSettings &settings, QWidget *parent = nullptr);
    TableProperties properties() const;

private:
    void updateEnabling();

    bool m_twoSided;
    QLineEdit *m_name;
    QPlainTextEdit *m_description;
    QRadioButton *m_sideA;
    QRadioButton *m_sideB;
    QCheckBox *m_abMark;
    QLineEdit *m_templateNumber;
    QLineEdit *m_matchType;
    QLineEdit *m_wordTemplateName;
    QLineEdit *m_loginAddress;
    QSpinBox *m_expandWidth;
    QSpinBox *m_expandHeight;
};

} // namespace stenvo
