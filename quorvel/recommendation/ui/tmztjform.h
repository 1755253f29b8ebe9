#pragma once

#include "recommendation/ballotsession.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QStatusBar;
class QTableWidget;

namespace quorvel {

class Database;
class TPyTjForm;

/// "全额定向民主推荐统计": ballot input. One ballot at a time, one line per seat of every post;
/// the ballot shown is saved before any other is loaded, before tidying and on closing.
class TMztjForm : public QDialog
{
    Q_OBJECT

public:
    TMztjForm(Database &db, int eventId, QWidget *parent = nullptr);
    ~TMztjForm() override;

    int eventId() const { return m_session.eventId(); }
    int loadedPage() const { return m_session.loaded(); }
    int ballotTotal() const;
    const std::vector<BallotLine> &lines() const { return m_session.lines(); }
    /// The names on the grid, one per line.
    QStringList gridNames() const;
    void setLineName(int line, const QString &name);
    /// The selected rater category number (0 for none).
    int selectedCategory() const;
    void selectCategory(int category);

    QTableWidget *ballotGrid() const { return m_grid; }
    QTableWidget *votedList() const { return m_voted; }
    QSpinBox *pageBox() const { return m_page; }
    QCheckBox *ignoreBox() const { return m_ignore; }
    QSpinBox *ignoreCount() const { return m_ignoreCount; }
    QComboBox *categoryBox() const { return m_category; }
    QLabel *heading() const { return m_heading; }
    QStatusBar *statusBar() const { return m_status; }
    TPyTjForm *quickInput() const { return m_quick; }

    /// Question, message, range-dialog and file-opening runners; tests replace them.
    std::function<bool(const QString &)> confirm;
    std::function<void(const QString &)> inform;
    /// "复制页": first and last ballot, preset to the next unused number.
    std::function<std::optional<std::pair<int, int>>(int preset)> askCopyRange;
    /// "删除页": first and last ballot.
    std::function<std::optional<std::pair<int, int>>(int current)> askDeleteRange;
    std::function<void(const QString &path)> openReport;
    /// Where "整理录入" writes its report.
    QString reportPath;

    // What the quick-input window asks of the ballot.
    /// Writes the name on the first empty line from the focused one and focuses the line after it.
    void enterFromFocusedLine(const QString &name);
    void skipLine();
    /// "退回一格": clears the focused line, or the one above when it is empty.
    void backOneLine();

public Q_SLOTS:
    void nextPage();
    void previousPage();
    void goToTypedPage();
    void deleteCurrentPage();
    void deleteSeveralPages();
    void tidy();
    void copyCurrentPage();
    void showQuickInput();
    void fillAll();
    void addSelected();
    void refreshVotedList();

protected:
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void open();
    void showBallot(const StoredBallot &ballot);
    void setNames(const QStringList &names);
    void moveTo(int page);
    int minVotes() const;
    /// Runs a step; a refusal or a database error is shown and gives false.
    template<typename Action>
    bool guarded(Action action);

    Database &m_db;
    BallotSession m_session;
    QSpinBox *m_page;
    QSpinBox *m_total;
    QTableWidget *m_voted;
    QCheckBox *m_ignore;
    QSpinBox *m_ignoreCount;
    QComboBox *m_category;
    QLabel *m_heading;
    QTableWidget *m_grid;
    QPushButton *m_fillAll;
    QStatusBar *m_status;
    TPyTjForm *m_quick = nullptr;
};

} // namespace quorvel
