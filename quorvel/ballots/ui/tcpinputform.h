#pragma once

#include "ballots/ballotimport.h"
#include "ballots/ballotinputsession.h"
#include "ballots/ballotsheet.h"
#include "ballots/ui/ballotsidepanel.h"
#include "ballots/ui/centredsheetarea.h"
#include "evaluation/cpevent.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QMenu;
class QPushButton;
class QSplitter;
class QTableWidget;

namespace quorvel {

class Database;
class SheetWidget;
class TForm5;
class TQuickInputForm;

/// "测评表录入": the ballots of an event typed in on its form's sheet, one ballot sheet at a
/// time. The window collects clicks and keys; which ballot is shown, storing, numbering and
/// counting are BallotInputSession's.
class TCPInputForm : public QDialog
{
    Q_OBJECT

public:
    TCPInputForm(Database &db, int eventId, QWidget *parent = nullptr);
    ~TCPInputForm() override;

    /// The menu of "读入机读卡" ("读入文件", "粘贴录入"); other readers add their action here.
    QMenu *cardReaderMenu() const { return m_cardReaderMenu; }
    /// Whether ballots were changed since the window opened.
    bool dataChanged() const { return m_session && m_session->changed(); }

    int currentOrd() const { return m_session ? m_session->ord() : 1; }
    int currentSheet() const { return m_session ? m_session->store().cpbyid() : 0; }
    SheetWidget *sheetWidget() const { return m_sheet; }
    TQuickInputForm *quickInput() const { return m_quick; }
    QTableWidget *sheetGrid() const { return m_sheets; }
    QPushButton *button(const QString &caption) const;
    /// The counter labels: "共计录入：", "非空白票：", "空白票：", "类型1" … "类型4" (by their
    /// original captions) and "<无填表人类别>".
    QLabel *counter(const QString &caption) const { return m_side->counter(caption); }
    /// Why no ballot can be typed (shown in place of the ballot), or empty text.
    QString refusalText() const { return m_scroll->refusal(); }

    /// The dialog "读入文件" runs (with `*path` proposed when it is not empty); tests replace it to
    /// answer without a user.
    std::function<bool(QWidget *parent, QString *path, BallotImportOptions *options)> askImportFile;

public Q_SLOTS:
    void previousBallot() { moveBy(-1); }
    void nextBallot() { moveBy(1); }
    void goToBallot(int ord);
    void saveBallot();
    void cancelBallot();
    void insertBallot();
    void deleteBallot();
    void deleteAllBallots();
    void cleanUpBallots();
    void openQuickInput();
    void importFile() { importFileFrom({}); }
    /// "读入文件" with the file already chosen (lines written by the sheet recognition).
    void importFileFrom(const QString &proposedPath);
    void pasteLines();
    void exportBallots();
    void printSheet();
    void done(int result) override;

private:
    void buildButtons();
    void focusSheet(int index);
    void loadBallot(int ord);
    bool saveCurrent(BallotStore::SaveMode mode);
    void moveBy(int step);
    /// Saves the shown ballot automatically, then runs the work (guarded); nothing without a sheet.
    void afterSaving(const std::function<void()> &work);
    void recount();
    void copyQuickRange();
    void refuseInput(const QString &reason);
    void showStored(std::optional<int> shown);
    void maintain(const QString &question, const std::function<int()> &change);
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool extendedForm() const;

    Database &m_db;
    CpEvent m_event;
    std::vector<BallotSheet> m_sheetList;
    std::unique_ptr<BallotInputSession> m_session;
    int m_sheetIndex = -1;
    bool m_loading = false;

    QSplitter *m_splitter;
    QTableWidget *m_sheets;
    BallotSidePanel *m_side;
    CentredSheetArea *m_scroll;
    SheetWidget *m_sheet;
    QMenu *m_advancedMenu;
    QMenu *m_cardReaderMenu;
    TQuickInputForm *m_quick;
    TForm5 *m_paste;
    QList<QPushButton *> m_buttons;
};

} // namespace quorvel
