#pragma once

#include "ballots/ballotimport.h"
#include "ballots/ballotsheet.h"
#include "ballots/ballotstore.h"
#include "evaluation/cpevent.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QSplitter;
class QTableWidget;

namespace quorvel {

class Database;
class SheetWidget;
class TForm5;
class TQuickInputForm;

/// "测评表录入": the ballots of an event typed in on its form's sheet, one ballot sheet at a
/// time. The window collects clicks and keys; storing, numbering and counting are BallotStore's.
class TCPInputForm : public QDialog
{
    Q_OBJECT

public:
    TCPInputForm(Database &db, int eventId, QWidget *parent = nullptr);
    ~TCPInputForm() override;

    /// The menu of "读入机读卡" ("读入文件", "粘贴录入"); other readers add their action here.
    QMenu *cardReaderMenu() const { return m_cardReaderMenu; }
    QMenu *advancedMenu() const { return m_advancedMenu; }
    /// Whether ballots were changed since the window opened.
    bool dataChanged() const { return m_changed; }

    int currentOrd() const { return m_ord; }
    int currentSheet() const { return m_store ? m_store->cpbyid() : 0; }
    SheetWidget *sheetWidget() const { return m_sheet; }
    TQuickInputForm *quickInput() const { return m_quick; }
    TForm5 *pasteDialog() const { return m_paste; }
    QTableWidget *sheetGrid() const { return m_sheets; }
    QSpinBox *ordBox() const { return m_ordBox; }
    QPushButton *button(const QString &caption) const;
    /// The counter labels: "共计录入：", "非空白票：", "空白票：", "类型1" … "类型4" (by their
    /// original captions) and "<无填表人类别>".
    QLabel *counter(const QString &caption) const;

    /// The dialog "读入文件" runs (with `*path` proposed when it is not empty); tests replace it to
    /// answer without a user.
    std::function<bool(QWidget *parent, QString *path, BallotImportOptions *options)> askImportFile;

public Q_SLOTS:
    void previousBallot();
    void nextBallot();
    void goToBallot(int ord);
    void saveBallot();
    void cancelBallot();
    void insertBallot();
    void deleteBallot();
    void deleteAllBallots();
    void cleanUpBallots();
    void openQuickInput();
    void importFile();
    /// "读入文件" with the file already chosen (lines written by the sheet recognition).
    void importFileFrom(const QString &proposedPath);
    void pasteLines();
    void exportBallots();
    void printSheet();
    void done(int result) override;

private:
    void focusSheet(int index);
    void loadBallot(int ord);
    bool saveCurrent(BallotStore::SaveMode mode);
    void recount();
    void quickTextTyped(const QString &text);
    void copyQuickRange();
    void centreSheet();
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool extendedForm() const;

    Database &m_db;
    CpEvent m_event;
    std::vector<BallotSheet> m_sheetList;
    std::unique_ptr<BallotStore> m_store;
    int m_sheetIndex = -1;
    int m_ord = 1;
    qint64 m_loadedId = 0;
    int m_lastCategory = 1;
    bool m_changed = false;
    bool m_loading = false;

    QSplitter *m_splitter;
    QTableWidget *m_sheets;
    QSpinBox *m_ordBox;
    QScrollArea *m_scroll;
    QWidget *m_sheetHolder;
    SheetWidget *m_sheet;
    QMenu *m_advancedMenu;
    QMenu *m_cardReaderMenu;
    TQuickInputForm *m_quick;
    TForm5 *m_paste;
    QList<QPushButton *> m_buttons;
    std::array<QLabel *, 3> m_totals{};           // total, non-blank, blank
    std::array<QLabel *, 4> m_categoryCaptions{}; // "类型1" … or the names
    std::array<QLabel *, 4> m_categoryCounts{};
    QLabel *m_noCategoryCount = nullptr;
};

} // namespace quorvel
