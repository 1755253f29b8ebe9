/*
 * Shows a document's template texts, the side being edited, the AB mark and the box expansion
 * percentages, read from the document content, its editor state and the settings. updateEnabling
 * ties the side radios and the AB mark to whether the document has a secondary side. properties()
 * collects every field into a TableProperties and applies the same side rules again, so the result
 * holds them whatever the widgets show.
 */
#include "tablepropertiesdialog.h"

#include "dialogbuttons.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace stenvo {

namespace {

QString text(const std::u16string &value)
{
    return QString::fromStdU16String(value);
}

} // namespace

TablePropertiesDialog::TablePropertiesDialog(const CStenvoDoc &doc, const EditorSettings &settings, QWidget *parent)
    : QDialog(parent)
    , m_twoSided(doc.content().hasSecondary)
{
    setWindowTitle(QStringLiteral("设置表格属性"));
    const TemplateContent &c = doc.content();
    m_name = new QLineEdit(text(c.name), this);
    m_name->setObjectName(QStringLiteral("name"));
    m_description = new QPlainTextEdit(text(c.description), this);
    m_description->setFixedHeight(60);
    m_sideA = new QRadioButton(QStringLiteral("编辑主表格(A)"), this);
    m_sideB = new QRadioButton(QStringLiteral("编辑副表格(B)"), this);
    m_sideB->setObjectName(QStringLiteral("sideB"));
    (doc.sideShown() == Side::B ? m_sideB : m_sideA)->setChecked(true);
    m_abMark = new QCheckBox(QStringLiteral("设定AB标识"), this);
    m_abMark->setObjectName(QStringLiteral("abMark"));
    m_abMark->setChecked(doc.editorState().abMarkMode);
    m_templateNumber = new QLineEdit(text(c.templateNumber), this);
    m_matchType = new QLineEdit(text(c.matchType), this);
    m_wordTemplateName = new QLineEdit(text(c.wordTemplateName), this);
    m_loginAddress = new QLineEdit(text(c.loginAddress), this);
    // The login address is hidden, yet properties() still returns its text, so the document's
    // value passes through.
    m_loginAddress->setVisible(false);
    m_expandWidth = new QSpinBox(this);
    // QSpinBox clamps settings values outside these ranges; for example, a width of 150 shows as
    // 100.
    m_expandWidth->setRange(0, 100);
    m_expandWidth->setValue(settings.expandWidthPercent);
    m_expandHeight = new QSpinBox(this);
    m_expandHeight->setRange(0, 1000);
    m_expandHeight->setValue(settings.expandHeightPercent);

    auto *sides = new QHBoxLayout;
    sides->addWidget(m_sideA);
    sides->addWidget(m_sideB);
    sides->addWidget(m_abMark);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("答题卡名称："), m_name);
    form->addRow(QStringLiteral("描述："), m_description);
    form->addRow(sides);
    form->addRow(QStringLiteral("模板序号："), m_templateNumber);
    form->addRow(QStringLiteral("匹配类型："), m_matchType);
    form->addRow(QStringLiteral("附加的WORD版模板名称："), m_wordTemplateName);
    form->addRow(QStringLiteral("识别框水平扩展"), m_expandWidth);
    form->addRow(QStringLiteral("识别框垂直扩展"), m_expandHeight);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_loginAddress);
    layout->addWidget(okCancelButtons(this));

    // Only side A's toggled signal is connected. The two radios share a parent and are
    // auto-exclusive, so any switch of side also toggles side A.
    connect(m_sideA, &QRadioButton::toggled, this, &TablePropertiesDialog::updateEnabling);
    updateEnabling();
}

void TablePropertiesDialog::updateEnabling()
{
    m_sideA->setEnabled(m_twoSided);
    m_sideB->setEnabled(m_twoSided);
    // The AB mark applies only to side B of a two-sided document. Leaving side B clears it, so
    // coming back shows it unchecked.
    const bool sideB = m_twoSided && m_sideB->isChecked();
    if (!sideB)
        m_abMark->setChecked(false);
    m_abMark->setEnabled(sideB);
}

TableProperties TablePropertiesDialog::properties() const
{
    TableProperties p;
    p.name = m_name->text().toStdU16String();
    p.description = m_description->toPlainText().toStdU16String();
    p.matchType = m_matchType->text().toStdU16String();
    p.templateNumber = m_templateNumber->text().toStdU16String();
    p.wordTemplateName = m_wordTemplateName->text().toStdU16String();
    p.loginAddress = m_loginAddress->text().toStdU16String();
    // On a one-sided document editSideB stays false even if the B radio is checked, and abMarkMode
    // can only be true when editSideB is.
    p.editSideB = m_twoSided && m_sideB->isChecked();
    p.abMarkMode = p.editSideB && m_abMark->isChecked();
    p.expandWidthPercent = m_expandWidth->value();
    p.expandHeightPercent = m_expandHeight->value();
    return p;
}

} // namespace stenvo
