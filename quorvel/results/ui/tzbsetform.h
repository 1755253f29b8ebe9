#pragma once

#include "results/chartsettings.h"

#include <QDialog>

#include <array>

class QDoubleSpinBox;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace quorvel {

class Database;

/// "图形设置": the value-axis range, the label angle, the grid spacing and the nine series
/// colours, kept in the configuration table. "确定" stores them; "取消" closes.
class TZbSetForm : public QDialog
{
    Q_OBJECT

public:
    explicit TZbSetForm(Database &db, QWidget *parent = nullptr);

    /// The settings as the dialog shows them.
    ChartSettings settings() const;
    void setColour(int index, const QColor &colour);
    QRadioButton *automaticRangeButton() const { return m_autoRange; }
    QRadioButton *fixedRangeButton() const { return m_fixedRange; }
    QDoubleSpinBox *minEdit() const { return m_min; }
    QDoubleSpinBox *maxEdit() const { return m_max; }
    QSpinBox *angleEdit() const { return m_angle; }
    QSpinBox *spacingEdit() const { return m_yInc; }

    void accept() override;

private:
    void show(const ChartSettings &settings);

    Database &m_db;
    QRadioButton *m_autoRange;
    QRadioButton *m_fixedRange;
    QDoubleSpinBox *m_min;
    QDoubleSpinBox *m_max;
    QRadioButton *m_autoAngle;
    QRadioButton *m_fixedAngle;
    QSpinBox *m_angle;
    QSpinBox *m_yInc;
    std::array<QPushButton *, 9> m_colourButtons{};
    std::array<QColor, 9> m_colours;
};

} // namespace quorvel
