/*
 * Builds the chart-settings dialog over a Database. The constructor lays out the range, angle,
 * spacing and nine colour controls, then fills them from ChartSettings::load. show() pushes a
 * ChartSettings into the widgets, settings() reads them back, and accept() saves that result to
 * the same database before closing. The chosen colours live in m_colours beside the buttons,
 * because a button shows its colour only through a style sheet; setColour keeps the two in step.
 */
#include "tzbsetform.h"

#include "database/database.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace quorvel {

using namespace Qt::StringLiterals;

TZbSetForm::TZbSetForm(Database &db, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_autoRange(new QRadioButton(u"自动确定"_s, this))
    , m_fixedRange(new QRadioButton(u"指定"_s, this))
    , m_min(new QDoubleSpinBox(this))
    , m_max(new QDoubleSpinBox(this))
    , m_autoAngle(new QRadioButton(u"自动倾斜"_s, this))
    , m_fixedAngle(new QRadioButton(u"指定角度（0~360）"_s, this))
    , m_angle(new QSpinBox(this))
    , m_yInc(new QSpinBox(this))
{
    setWindowTitle(u"图形设置"_s);
    // Both range boxes take whole numbers from 0 to 100, so a stored fractional minimum or maximum
    // shows rounded.
    for (QDoubleSpinBox *box : {m_min, m_max}) {
        box->setRange(0, 100);
        box->setDecimals(0);
    }
    m_angle->setRange(0, 360);
    m_yInc->setRange(0, 360);

    auto *range = new QGroupBox(u"纵坐标范围"_s, this);
    auto *rangeLayout = new QGridLayout(range);
    rangeLayout->addWidget(m_autoRange, 0, 0);
    rangeLayout->addWidget(m_fixedRange, 1, 0);
    rangeLayout->addWidget(new QLabel(u"最小值"_s, range), 1, 1);
    rangeLayout->addWidget(m_min, 1, 2);
    rangeLayout->addWidget(new QLabel(u"最大值"_s, range), 1, 3);
    rangeLayout->addWidget(m_max, 1, 4);
    // The two range buttons share the group box as parent, so checking one unchecks the other.
    // Checking "自动确定" therefore sends toggled(false) from m_fixedRange and disables both boxes.
    connect(m_fixedRange, &QRadioButton::toggled, m_min, &QWidget::setEnabled);
    connect(m_fixedRange, &QRadioButton::toggled, m_max, &QWidget::setEnabled);

    auto *angle = new QGroupBox(u"横坐标文字角度"_s, this);
    auto *angleLayout = new QHBoxLayout(angle);
    angleLayout->addWidget(m_autoAngle);
    angleLayout->addWidget(m_fixedAngle);
    angleLayout->addWidget(m_angle);
    connect(m_fixedAngle, &QRadioButton::toggled, m_angle, &QWidget::setEnabled);

    auto *spacing = new QFormLayout;
    spacing->addRow(u"纵坐标得分间隔"_s, m_yInc);

    auto *colours = new QGroupBox(u"曲线颜色"_s, this);
    auto *colourLayout = new QGridLayout(colours);
    // The nine entries fill a five-row grid: row i % 5, label in column (i / 5) * 2 and button
    // beside it. For example, i = 7 goes to row 2, columns 2 and 3; entries 0 to 4 form the first
    // pair of columns and 5 to 8 the second.
    for (int i = 0; i < 9; ++i) {
        auto *button = new QPushButton(colours);
        button->setFixedSize(48, 22);
        m_colourButtons[size_t(i)] = button;
        const QString caption = i == 0 ? u"多人对比平均分"_s : u"色彩"_s + QString::number(i);
        colourLayout->addWidget(new QLabel(caption, colours), i % 5, (i / 5) * 2);
        colourLayout->addWidget(button, i % 5, (i / 5) * 2 + 1);
        // Each lambda keeps its own i. The colour dialog opens on the current colour, and a
        // cancelled dialog gives an invalid colour, which leaves the entry unchanged.
        connect(button, &QPushButton::clicked, this, [this, i] {
            const QColor chosen = QColorDialog::getColor(m_colours[size_t(i)], this, u"选择颜色"_s);
            if (chosen.isValid())
                setColour(i, chosen);
        });
    }

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(u"确定"_s, QDialogButtonBox::AcceptRole);
    buttons->addButton(u"取消"_s, QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &TZbSetForm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TZbSetForm::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(range);
    layout->addWidget(angle);
    layout->addLayout(spacing);
    layout->addWidget(colours);
    layout->addWidget(buttons);

    // The stored settings are loaded once every control and connection exists, so the toggled
    // connections already apply to the first state shown.
    show(ChartSettings::load(db));
}

void TZbSetForm::show(const ChartSettings &settings)
{
    // Enabling is set directly as well as through toggled. When the range is automatic,
    // m_fixedRange stays unchecked, sends no toggled, and would otherwise leave the boxes enabled.
    // An automatic range shows 0 in both boxes.
    const bool automatic = settings.automaticRange();
    (automatic ? m_autoRange : m_fixedRange)->setChecked(true);
    m_min->setValue(automatic ? 0 : settings.min);
    m_max->setValue(automatic ? 0 : settings.max);
    m_min->setEnabled(!automatic);
    m_max->setEnabled(!automatic);
    (settings.xAngle < 0 ? m_autoAngle : m_fixedAngle)->setChecked(true);
    // A negative xAngle means automatic: for example, -1 shows as 0 in a disabled box. Any value
    // from 0 upward is a fixed angle.
    m_angle->setValue(std::max(settings.xAngle, 0));
    m_angle->setEnabled(settings.xAngle >= 0);
    m_yInc->setValue(settings.yInc);
    for (int i = 0; i < 9; ++i)
        setColour(i, settings.colours[size_t(i)]);
}

// index must be 0 to 8, and it is not checked. QColor::name() gives the #rrggbb form the style
// sheet needs.
void TZbSetForm::setColour(int index, const QColor &colour)
{
    m_colours[size_t(index)] = colour;
    m_colourButtons[size_t(index)]->setStyleSheet(
        u"background-color: %1; border: 1px solid gray;"_s.arg(colour.name()));
}

// When the range is automatic, min and max keep ChartSettings' own defaults. The angle becomes -1
// when automatic, the same encoding show() reads.
ChartSettings TZbSetForm::settings() const
{
    ChartSettings settings;
    if (m_fixedRange->isChecked()) {
        settings.min = m_min->value();
        settings.max = m_max->value();
    }
    settings.xAngle = m_fixedAngle->isChecked() ? m_angle->value() : -1;
    settings.yInc = m_yInc->value();
    settings.colours = m_colours;
    return settings;
}

// Settings are written before QDialog::accept(), so they are already stored when exec() returns.
// "取消" goes to reject() and writes nothing.
void TZbSetForm::accept()
{
    settings().save(m_db);
    QDialog::accept();
}

} // namespace quorvel
