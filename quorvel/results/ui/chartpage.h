#pragma once

#include "chartdrawing.h"
#include "results/chartgrid.h"

#include <QWidget>

#include <optional>

class QAction;
class QChart;
class QChartView;
class QComboBox;
class QTableWidget;
class QTableWidgetItem;
class QToolBar;

namespace quorvel {

class StaleResultsLabel;

class Database;

/// "图形分析": the evaluatee list with its "选中" ticks, the chart kind, the chart grid and the chart.
class ChartPage : public QWidget
{
    Q_OBJECT

public:
    ChartPage(Database &db, int eventId, QWidget *parent = nullptr);

    /// Reads the event and its results again and redraws.
    void refresh();

    QTableWidget *personList() const { return m_persons; }
    QComboBox *kindChooser() const { return m_kind; }
    QTableWidget *chartGrid() const { return m_gridTable; }
    QChart *chart() const { return m_chart; }
    QChartView *chartView() const { return m_view; }
    QAction *action(const QString &caption) const;
    const ChartGrid &grid() const { return m_grid; }

    /// Chooses a chart kind as the chooser does.
    void chooseKind(ChartKind kind);
    /// Ticks or unticks an evaluatee of the list (row in the list), as a click in "选中" does.
    void setPersonTicked(int row, bool ticked);
    /// "设置图形标题" without the dialog.
    void setTitle(const QString &title);
    /// Saves the chart as a picture (.png) or a document (.pdf) at print resolution.
    bool saveChart(const QString &path);
    /// "数据输出Excel".
    void exportData();

    /// Message runner; tests replace it.
    std::function<void(const QString &)> inform;

private:
    void buildMenu(QToolBar *toolBar);
    void fillPersons();
    void rebuildGrid();
    void showGrid();
    void redraw();
    bool eventFilter(QObject *watched, QEvent *event) override;
    void personFocused();
    void personItemChanged(QTableWidgetItem *item);
    void gridItemChanged(QTableWidgetItem *item);
    void editSettings();
    void askTitle();
    void askSaveChart();
    void showPoint(const QString &series, const QString &label, double value);
    ChartKind kind() const;

    Database &m_db;
    StaleResultsLabel *m_stale = nullptr;
    int m_eventId;
    std::optional<ResultContext> m_context;
    ChartGrid m_grid;
    ChartSettings m_settings;
    ChartSwitches m_switches;
    ChartStyle m_style;
    QString m_titleOverride;
    bool m_filling = false;
    QTableWidget *m_persons;
    QComboBox *m_kind;
    QTableWidget *m_gridTable;
    QChart *m_chart;
    QChartView *m_view;
    QList<QAction *> m_actions;
};

} // namespace quorvel
