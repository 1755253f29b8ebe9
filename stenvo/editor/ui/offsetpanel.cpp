/*
 * Builds a panel with two checks that exclude each other and two groups of offset spin boxes, one
 * for the main table and one for the secondary table. The constructor wires each check so that
 * turning it on clears the other and then reruns updateEnabling. updateEnabling enables only the
 * group of the panel's side, and in both groups only the boxes whose check is on. offsets() reads
 * the shown side's group together with the two check states. The setters fill one group directly,
 * or the shown side's group through setShownOffsets.
 */
#include "offsetpanel.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QSpinBox>
#include <QVBoxLayout>

namespace stenvo {

namespace {

// Each offset box accepts -100000 to 100000, and it is named so that it can be looked up by name.
QSpinBox *offsetBox(QWidget *parent, const QString &name)
{
    auto *box = new QSpinBox(parent);
    box->setRange(-100000, 100000);
    box->setObjectName(name);
    return box;
}

} // namespace

OffsetPanel::OffsetPanel(Side side, bool vertical, bool horizontal, QWidget *parent)
    : QWidget(parent)
    , m_side(side)
{
    m_vertical = new QCheckBox(QStringLiteral("纵向偏移"), this);
    m_vertical->setObjectName(QStringLiteral("verticalCheck"));
    m_horizontal = new QCheckBox(QStringLiteral("横向偏移"), this);
    m_horizontal->setObjectName(QStringLiteral("horizontalCheck"));
    m_vertical->setChecked(vertical);
    // When the caller asks for both checks, only vertical is turned on; for example (true, true)
    // gives vertical on and horizontal off.
    m_horizontal->setChecked(horizontal && !vertical);
    m_main = new QGroupBox(QStringLiteral("主表格"), this);
    m_secondary = new QGroupBox(QStringLiteral("副表格"), this);
    m_mainVertical = offsetBox(m_main, QStringLiteral("mainVertical"));
    m_mainHorizontal = offsetBox(m_main, QStringLiteral("mainHorizontal"));
    m_secondaryVertical = offsetBox(m_secondary, QStringLiteral("secondaryVertical"));
    m_secondaryHorizontal = offsetBox(m_secondary, QStringLiteral("secondaryHorizontal"));
    auto *mainForm = new QFormLayout(m_main);
    mainForm->addRow(QStringLiteral("纵向偏移值"), m_mainVertical);
    mainForm->addRow(QStringLiteral("横向偏移值"), m_mainHorizontal);
    auto *secondaryForm = new QFormLayout(m_secondary);
    secondaryForm->addRow(QStringLiteral("纵向偏移值"), m_secondaryVertical);
    secondaryForm->addRow(QStringLiteral("横向偏移值"), m_secondaryHorizontal);

    auto *checks = new QHBoxLayout;
    checks->addWidget(m_vertical);
    checks->addWidget(m_horizontal);
    auto *groups = new QHBoxLayout;
    groups->addWidget(m_main);
    groups->addWidget(m_secondary);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(checks);
    layout->addLayout(groups);

    // Unchecking the other box emits its own toggled signal with false, and its handler then only
    // reruns updateEnabling. Both checks may be off at once.
    connect(m_vertical, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            m_horizontal->setChecked(false);
        updateEnabling();
    });
    connect(m_horizontal, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            m_vertical->setChecked(false);
        updateEnabling();
    });
    // The setChecked calls above ran before these connections existed, so the first enabling state
    // has to be set here by hand.
    updateEnabling();
}

void OffsetPanel::updateEnabling()
{
    // Within a group, the boxes are enabled by their check regardless of side. A disabled
    // QGroupBox still disables every child, so the boxes of the other side stay unusable.
    const bool sideB = m_side == Side::B;
    m_main->setEnabled(!sideB);
    m_secondary->setEnabled(sideB);
    m_mainVertical->setEnabled(m_vertical->isChecked());
    m_secondaryVertical->setEnabled(m_vertical->isChecked());
    m_mainHorizontal->setEnabled(m_horizontal->isChecked());
    m_secondaryHorizontal->setEnabled(m_horizontal->isChecked());
}

void OffsetPanel::setMainOffsets(int vertical, int horizontal)
{
    m_mainVertical->setValue(vertical);
    m_mainHorizontal->setValue(horizontal);
}

void OffsetPanel::setSecondaryOffsets(int vertical, int horizontal)
{
    m_secondaryVertical->setValue(vertical);
    m_secondaryHorizontal->setValue(horizontal);
}

void OffsetPanel::setShownOffsets(int vertical, int horizontal)
{
    if (m_side == Side::B)
        setSecondaryOffsets(vertical, horizontal);
    else
        setMainOffsets(vertical, horizontal);
}

bool OffsetPanel::verticalChecked() const
{
    return m_vertical->isChecked();
}

bool OffsetPanel::horizontalChecked() const
{
    return m_horizontal->isChecked();
}

// Only the shown side's group feeds the result, and its values are read even when their check is
// off. The other group is reachable only through the four getters.
PointOffsets OffsetPanel::offsets() const
{
    const bool sideB = m_side == Side::B;
    PointOffsets o;
    o.vertical = sideB ? secondaryVertical() : mainVertical();
    o.horizontal = sideB ? secondaryHorizontal() : mainHorizontal();
    o.useVertical = verticalChecked();
    o.useHorizontal = horizontalChecked();
    return o;
}

int OffsetPanel::mainVertical() const
{
    return m_mainVertical->value();
}

int OffsetPanel::mainHorizontal() const
{
    return m_mainHorizontal->value();
}

int OffsetPanel::secondaryVertical() const
{
    return m_secondaryVertical->value();
}

int OffsetPanel::secondaryHorizontal() const
{
    return m_secondaryHorizontal->value();
}

} // namespace stenvo
