#pragma once

#include "recommendation/ballotsession.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QPushButton;
class QSpinBox;
class QStatusBar;
class QTableWidget;

namespace quorvel {

class Database;
class TjBallotPanel;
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
    /// The ballot on screen.
    TjBallotPanel *ballot() const { return m_ballot; }
    QTableWidget *votedList() const { return m_voted; }
    QSpinBox *pageBox() const { return m_page; }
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
    TjBallotPanel *m_ballot;
    QPushButton *m_fillAll;
    QStatusBar *m_status;
    TPyTjForm *m_quick = nullptr;
};

} // namespace quorvel
