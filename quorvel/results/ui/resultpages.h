#pragma once

#include "results/resultcontext.h"
#include "results/resultgrid.h"

#include <QWidget>

#include <optional>

class QButtonGroup;
class QComboBox;
class QLabel;
class QListWidget;
class QRadioButton;
class QToolBar;

namespace quorvel {

class Database;
class ResultGridView;
class StaleResultsLabel;

/// What every grid page has: a tool bar with "导出Excel", the rater chooser ("填表人："), the grid.
/// refresh() rebuilds the grid from the database (after a statistics run, or a new choice).
class ResultGridPage : public QWidget
{
    Q_OBJECT

public:
    ResultGridPage(Database &db, int eventId, const QString &title, QWidget *parent = nullptr);

    void refresh();
    ResultGridView *gridView() const { return m_view; }
    QComboBox *raterChooser() const { return m_rater; }
    /// tbr of the chosen rater item.
    int chosenTbr() const;
    /// "导出Excel" of this page.
    void exportGrid();

protected:
    /// The page's grid for the current choices.
    virtual ResultGrid build(const ResultContext &context) = 0;
    /// The side list of the page (indicators, evaluatees), or null.
    void setSideList(const QString &caption, QListWidget *list);
    QToolBar *toolBar() const { return m_toolBar; }
    QWidget *chooserRow() const { return m_chooserRow; }

    Database &m_db;
    int m_eventId;
    std::optional<ResultContext> m_context;

private:
    QString m_title;
    QToolBar *m_toolBar;
    QWidget *m_chooserRow;
    QComboBox *m_rater;
    ResultGridView *m_view;
    StaleResultsLabel *m_stale;
    QWidget *m_sidePanel = nullptr;
};

/// "得票汇总" and "得分汇总".
class SummaryPage : public ResultGridPage
{
    Q_OBJECT

public:
    enum class Kind { Votes, Scores };
    SummaryPage(Database &db, int eventId, Kind kind, QWidget *parent = nullptr);

protected:
    ResultGrid build(const ResultContext &context) override;

private:
    Kind m_kind;
};

/// "单项对比": the form's indicators ("请选择测评项目") and the chosen one across all evaluatees.
class IndicatorPage : public ResultGridPage
{
    Q_OBJECT

public:
    IndicatorPage(Database &db, int eventId, QWidget *parent = nullptr);
    QListWidget *indicatorList() const { return m_list; }

protected:
    ResultGrid build(const ResultContext &context) override;

private:
    QListWidget *m_list;
};

/// "单人成绩": the evaluatees ("请选择测评对象"), the mode "统计方式：" and the chosen one's table.
class PersonPage : public ResultGridPage
{
    Q_OBJECT

public:
    PersonPage(Database &db, int eventId, QWidget *parent = nullptr);
    QListWidget *personList() const { return m_list; }
    QRadioButton *percentButton() const { return m_percent; }

protected:
    ResultGrid build(const ResultContext &context) override;

private:
    QListWidget *m_list;
    QRadioButton *m_counts;
    QRadioButton *m_percent;
    int m_listedEvent = 0;
};

} // namespace quorvel
