#pragma once

#include "recommendation/resulttable.h"

#include <QWidget>

#include <functional>

class QAction;
class QTableWidget;

namespace quorvel {

class Database;
class Progress;
class StaleResultsLabel;

/// "推荐结果": the result table of the last tally in style "1" or "2", and "输出至Excel". The
/// header rows are the table's first rows (bands spanning their columns).
class TjResultPage : public QWidget
{
    Q_OBJECT

public:
    TjResultPage(Database &db, int eventId, QWidget *parent = nullptr);

    void rebuild();
    int style() const { return m_style; }
    void setStyle(int style);
    const ResultTable &table() const { return m_table; }
    QTableWidget *view() const { return m_view; }
    QAction *exportAction() const { return m_export; }
    QAction *styleAction(int style) const { return style == 2 ? m_style2 : m_style1; }

    /// Save-path runner (empty for cancelled); tests replace it.
    std::function<QString()> askPath;

public Q_SLOTS:
    void exportTable();

Q_SIGNALS:
    void message(const QString &text);

private:
    void show(const ResultTable &table);

    Database &m_db;
    int m_eventId;
    int m_style = 1;
    ResultTable m_table;
    QTableWidget *m_view;
    StaleResultsLabel *m_stale = nullptr;
    QAction *m_export;
    QAction *m_style1;
    QAction *m_style2;
};

} // namespace quorvel
