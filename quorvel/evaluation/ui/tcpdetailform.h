#pragma once

#include "core/ui/dateedit.h"
#include "evaluation/cpevent.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace quorvel {

class Database;
class TDataM;
struct PickedPerson;

/// "测评详细": the event window. A navigation tree with the groups "测评信息", "录入和统计" and
/// "测评结果"; the basic-information page edits the event and its evaluatee list and saves them
/// through saveEvent(). Opened with an event id, or 0 for a new event.
class TCpDetailForm : public QDialog
{
    Q_OBJECT

public:
    TCpDetailForm(TDataM &data, int eventId, QWidget *parent = nullptr);
    ~TCpDetailForm() override;

    int eventId() const { return m_event.id; }
    bool listChanged() const { return m_listChanged; }
    /// The evaluatee list as the grid holds it.
    std::vector<Evaluatee> gridEvaluatees() const;

    /// Opens a navigation item by caption, with its entry rules.
    void openItem(const QString &caption);

    /// What an item of the "录入和统计" and "测评结果" groups does once its entry rules passed. The
    /// subsystems that build the input window, the statistics run and the result pages register
    /// their handlers at start-up (an empty handler removes one); an item without one shows a notice.
    using ItemHandler = std::function<void(TCpDetailForm &form)>;
    static void setItemHandler(const QString &caption, ItemHandler handler);

    /// Shows the page kept under `caption`, made by `make` on first use; returns it.
    QWidget *showPage(const QString &caption, const std::function<QWidget *(TCpDetailForm &)> &make);
    /// The page made for `caption`, or null.
    QWidget *page(const QString &caption) const;

    TDataM &data() const { return m_data; }
    Database &database() const { return m_db; }
    const CpEvent &event() const { return m_event; }
    /// Reads the event's ballot counts again and shows them (after ballots were entered).
    void refreshBallotLabels();
    /// Announces that the event's stored results changed (a statistics run), for open pages.
    void notifyResultsChanged() { Q_EMIT resultsChanged(); }
    /// Takes a unit as the event's department (what a click in the pop-up tree does).
    void chooseUnit(const QString &name, int id);
    void setFocusedRow(int row);

    QLineEdit *nameEdit() const { return m_name; }
    DateEdit *dateEdit() const { return m_date; }
    QComboBox *kindBox() const { return m_kind; }
    QComboBox *formBox() const { return m_form; }
    QLineEdit *groupEdit() const { return m_khz; }
    QLineEdit *unitBox() const { return m_unit; }
    QSpinBox *issuedEdit() const { return m_outP; }
    QSpinBox *receivedEdit() const { return m_revP; }
    QLabel *validLabel() const { return m_validLabel; }
    QLabel *invalidLabel() const { return m_invalidLabel; }
    QTableWidget *grid() const { return m_grid; }
    QCheckBox *allowEdit() const { return m_allowEdit; }
    QTreeWidget *navigation() const { return m_navigation; }
    QPushButton *button(const QString &caption) const;

    /// Message, name-input and person-picker runners; tests replace them to answer without a user.
    std::function<void(const QString &)> inform;
    std::function<std::optional<QStringList>()> askNames;
    std::function<std::optional<QList<PickedPerson>>(const QString &unitPath)> pickPersons;

Q_SIGNALS:
    void resultsChanged();

public Q_SLOTS:
    void addTyped();
    void addFromLibrary();
    void deleteRow();
    void moveUp();
    void moveDown();
    void save();
    void cancel();
    void updateForm();
    void setEditable(bool editable);

private:
    QWidget *buildBasicPage();
    void buildNavigation();
    void load(int eventId);
    void fillGrid(const std::vector<Evaluatee> &list);
    void appendToGrid(const std::vector<Evaluatee> &added);
    void fillFormChooser();
    void moveRow(int by);
    int sheetSize() const;
    void navigationClicked(QTreeWidgetItem *item);
    void popupUnitTree();
    bool eventFilter(QObject *watched, QEvent *event) override;

    TDataM &m_data;
    Database &m_db;
    CpEvent m_event;
    bool m_listChanged = false;
    bool m_filling = false;
    QTreeWidget *m_navigation;
    QStackedWidget *m_pages;
    QLabel *m_placeholder;
    QLineEdit *m_name;
    DateEdit *m_date;
    QComboBox *m_kind;
    QLineEdit *m_khz;
    QLineEdit *m_unit;
    QComboBox *m_form;
    QSpinBox *m_outP;
    QSpinBox *m_revP;
    QLabel *m_validLabel;
    QLabel *m_invalidLabel;
    QTableWidget *m_grid;
    QCheckBox *m_allowEdit;
    QList<QPushButton *> m_buttons;
    QHash<QString, QWidget *> m_madePages;
};

} // namespace quorvel
