#pragma once

#include "questionnaire/answerresults.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QAction;
class QDialog;
class QLabel;
class QTabWidget;
class QTableWidget;
class QToolBar;

namespace quorvel {

class Database;
class Progress;
class QuestionnaireList;
class TQueryWjForm;
class WjdcSummaryPanel;

/// The questionnaire work area (page "cxTabSheet1"): its tool bar ("新建问卷", "启用扫描仪识别",
/// "数据导入", "条件筛选", "关闭筛选", "导出Excel", "删除" with "删除本调查" and "删除本调查数据"),
/// the pages "概要", "统计结果" and "原始票", and the questionnaire list for the navigation group
/// "问卷调查" (navigationList(), owned by the page until the main window takes it).
class QuestionnairePage : public QWidget
{
    Q_OBJECT

public:
    explicit QuestionnairePage(Database &db, QWidget *parent = nullptr);
    ~QuestionnairePage() override;

    QuestionnaireList *navigationList() const;
    QToolBar *toolBar() const { return m_toolBar; }
    QAction *action(const QString &caption) const;
    QTabWidget *tabs() const { return m_tabs; }
    WjdcSummaryPanel *summary() const { return m_summary; }
    QTableWidget *statisticsGrid() const { return m_statisticsGrid; }
    QTableWidget *rawGrid() const { return m_rawGrid; }
    QLabel *rawFooter() const { return m_rawFooter; }
    TQueryWjForm *filterDialog() const { return m_filterDialog; }
    /// The filtered sheets while "关闭筛选" is pressed.
    const SheetFilter &filter() const { return m_filter; }

    /// Confirmation, message, dialog and file-choice runners; tests replace them.
    std::function<bool(const QString &)> confirm;
    std::function<void(const QString &)> inform;
    std::function<bool(QDialog &)> runDialog;
    std::function<QString()> chooseSaveFile;
    /// The wait window; none shows no progress.
    std::function<Progress &()> progress;

public Q_SLOTS:
    /// Choosing the group "问卷调查": re-reads the list newest first.
    void enterPage();
    void newQuestionnaire();
    void startScanner();
    void importAnswers();
    /// "数据导入" with the file already chosen (lines read from scans by another tool).
    void importAnswersFrom(const QString &file);
    void filterAnswers();
    void closeFilter();
    void exportGrid();
    void deleteQuestionnaire();
    void deleteAnswers();

private:
    void currentChanged(int wjid);
    void tabChanged(int index);
    void showStatistics();
    void showRawAnswers();
    void clearResults();
    void showSummary();
    int matchingCount() const;
    template<typename Action>
    void guarded(Action action);

    Database &m_db;
    QPointer<QuestionnaireList> m_list;
    QToolBar *m_toolBar;
    QHash<QString, QAction *> m_actions;
    QTabWidget *m_tabs;
    WjdcSummaryPanel *m_summary;
    QTableWidget *m_statisticsGrid;
    QTableWidget *m_rawGrid;
    QLabel *m_rawFooter;
    TQueryWjForm *m_filterDialog;
    int m_wjid = 0;
    SheetFilter m_filter;
    std::optional<AnswerStatistics> m_statistics;
    std::optional<RawAnswers> m_raw;
};

} // namespace quorvel
