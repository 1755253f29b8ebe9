/*
 * Edits one COutPutItem in a dialog. The constructor keeps a copy in m_item and fills the widgets
 * from it, clamping the combo indices. The key checks exclude each other and force the "not allow
 * multiple" choice. updateEnabling switches between the multi-select radios, used by mark
 * recognition, and the corner boxes, used by the other types. item() starts from the stored copy,
 * clears its recItems and overwrites the edited fields. fromSettings and toSettings move a fixed
 * set of seven fields between an item and EditorSettings.
 */
#include "outputitemdialog.h"

#include "dialogbuttons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

namespace stenvo {

namespace {

// The full int range lets any stored coordinate be shown as it is, without being clamped by the
// spin box.
QSpinBox *coordinateBox(QWidget *parent, int value, const char *name)
{
    auto *box = new QSpinBox(parent);
    box->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    box->setValue(value);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

} // namespace

// Only the seven listed fields come from settings. The name, the corners and recItems keep the
// values of a default-constructed COutPutItem.
COutPutItem OutputItemDialog::fromSettings(const EditorSettings &s)
{
    COutPutItem item;
    item.uniqueKey = s.uniqueKey;
    item.surveyKey = s.surveyKey;
    item.recognitionType = s.recognitionType;
    item.outputType = s.outputType;
    item.multiMode = s.multiMode;
    item.replaceBlank = s.replaceBlank;
    item.replaceMultiple = s.replaceMultiple;
    return item;
}

// This mirrors fromSettings: the name, the corners and recItems are never written to settings.
void OutputItemDialog::toSettings(const COutPutItem &item, EditorSettings &s)
{
    s.uniqueKey = item.uniqueKey;
    s.surveyKey = item.surveyKey;
    s.recognitionType = item.recognitionType;
    s.outputType = item.outputType;
    s.multiMode = item.multiMode;
    s.replaceBlank = item.replaceBlank;
    s.replaceMultiple = item.replaceMultiple;
}

OutputItemDialog::OutputItemDialog(const COutPutItem &item, QWidget *parent)
    : QDialog(parent)
    , m_item(item)
{
    setWindowTitle(QStringLiteral("设置输出项..."));
    m_name = new QLineEdit(QString::fromStdU16String(item.name), this);
    m_name->setObjectName(QStringLiteral("name"));
    m_uniqueKey = new QCheckBox(QStringLiteral("设为唯一性标识"), this);
    // When the item has both keys set, the unique key wins: uniqueKey=1 with surveyKey=1 shows
    // only the unique check on.
    m_uniqueKey->setChecked(item.uniqueKey == 1);
    m_surveyKey = new QCheckBox(QStringLiteral("设为调查标识"), this);
    m_surveyKey->setChecked(item.surveyKey == 1 && item.uniqueKey != 1);
    m_recognitionType = new QComboBox(this);
    m_recognitionType->addItems({QStringLiteral("标记识别"), QStringLiteral("条形码识别"), QStringLiteral("图像截取")});
    // qBound clamps stored values that fall outside the list; for example, a type of 5 shows index
    // 2 and -1 shows index 0.
    m_recognitionType->setCurrentIndex(qBound(0, item.recognitionType, 2));
    m_outputType = new QComboBox(this);
    m_outputType->addItems({QStringLiteral("字符"), QStringLiteral("数字")});
    m_outputType->setCurrentIndex(qBound(0, item.outputType, 1));
    m_allowMultiple = new QRadioButton(QStringLiteral("允许多选。"), this);
    m_forbidMultiple = new QRadioButton(QStringLiteral("不允许多选，以 * 代替。"), this);
    (item.multiMode == 1 ? m_forbidMultiple : m_allowMultiple)->setChecked(true);
    m_topLeftRow = coordinateBox(this, item.topLeftRow, "topLeftRow");
    m_topLeftCol = coordinateBox(this, item.topLeftCol, "topLeftCol");
    m_bottomRightRow = coordinateBox(this, item.bottomRightRow, "bottomRightRow");
    m_bottomRightCol = coordinateBox(this, item.bottomRightCol, "bottomRightCol");

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("输出项名称："), m_name);
    auto *keys = new QHBoxLayout;
    keys->addWidget(m_uniqueKey);
    keys->addWidget(m_surveyKey);
    form->addRow(keys);
    form->addRow(QStringLiteral("识别类型："), m_recognitionType);
    form->addRow(QStringLiteral("输出类型："), m_outputType);
    form->addRow(new QLabel(QStringLiteral("空白以 # 代替。"), this));
    auto *multi = new QGroupBox(QStringLiteral("多选处理方式："), this);
    auto *multiLayout = new QVBoxLayout(multi);
    multiLayout->addWidget(m_allowMultiple);
    multiLayout->addWidget(m_forbidMultiple);
    auto *corners = new QGridLayout;
    corners->addWidget(new QLabel(QStringLiteral("左上角坐标："), this), 0, 0);
    corners->addWidget(new QLabel(QStringLiteral("行"), this), 0, 1);
    corners->addWidget(m_topLeftRow, 0, 2);
    corners->addWidget(new QLabel(QStringLiteral("列"), this), 0, 3);
    corners->addWidget(m_topLeftCol, 0, 4);
    corners->addWidget(new QLabel(QStringLiteral("右上角坐标："), this), 1, 0);
    corners->addWidget(new QLabel(QStringLiteral("行"), this), 1, 1);
    corners->addWidget(m_bottomRightRow, 1, 2);
    corners->addWidget(new QLabel(QStringLiteral("列"), this), 1, 3);
    corners->addWidget(m_bottomRightCol, 1, 4);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(multi);
    layout->addLayout(corners);
    layout->addWidget(okCancelButtons(this));

    // These connections come after the initial setChecked calls, so loading the item's key values
    // does not run keyChecked.
    connect(m_recognitionType, &QComboBox::currentIndexChanged, this, &OutputItemDialog::updateEnabling);
    connect(m_uniqueKey, &QCheckBox::toggled, this, [this] { keyChecked(m_uniqueKey, m_surveyKey); });
    connect(m_surveyKey, &QCheckBox::toggled, this, [this] { keyChecked(m_surveyKey, m_uniqueKey); });
    updateEnabling();
    m_name->selectAll();
    m_name->setFocus();
}

// Unchecking a key does nothing. Checking one clears the other, whose toggled signal then arrives
// unchecked and returns early here, and selects the "forbid" radio.
void OutputItemDialog::keyChecked(QCheckBox *checked, QCheckBox *other)
{
    if (!checked->isChecked())
        return;
    other->setChecked(false);
    m_forbidMultiple->setChecked(true);
}

void OutputItemDialog::updateEnabling()
{
    // Index 0 is the first entry added, mark recognition. It enables the radios and disables the
    // corners; barcode and image crop do the reverse.
    const bool marks = m_recognitionType->currentIndex() == 0;
    m_allowMultiple->setEnabled(marks);
    m_forbidMultiple->setEnabled(marks);
    for (QSpinBox *box : {m_topLeftRow, m_topLeftCol, m_bottomRightRow, m_bottomRightCol})
        box->setEnabled(!marks);
}

COutPutItem OutputItemDialog::item() const
{
    // Starting from the stored copy keeps the fields the dialog does not show. recItems is cleared
    // so the result carries none.
    COutPutItem item = m_item;
    item.recItems.clear();
    item.name = m_name->text().toStdU16String();
    item.uniqueKey = m_uniqueKey->isChecked() ? 1 : 0;
    item.surveyKey = m_surveyKey->isChecked() ? 1 : 0;
    item.recognitionType = m_recognitionType->currentIndex();
    item.outputType = m_outputType->currentIndex();
    // Because || binds tighter than ?:, either key forces multiMode to 1 even when the "allow"
    // radio is selected. That can happen when the radios were disabled for a non-mark type.
    item.multiMode = m_forbidMultiple->isChecked() || item.uniqueKey || item.surveyKey ? 1 : 0;
    item.topLeftRow = m_topLeftRow->value();
    item.topLeftCol = m_topLeftCol->value();
    item.bottomRightRow = m_bottomRightRow->value();
    item.bottomRightCol = m_bottomRightCol->value();
    return item;
}

} // namespace stenvo
