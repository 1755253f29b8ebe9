#pragma once

#include "evaluation/cpevent.h"
#include "evaluation/evaluateelistedit.h"
#include "evaluation/eventsave.h"
#include "evaluateegrid.h"
#include "eventfields.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QStackedWidget;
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
    bool listChanged() const { return m_list.changed(); }
    /// The evaluatee list as the grid holds it.
    std::vector<Evaluatee> gridEvaluatees() const { return m_list.list(); }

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

    EventFields *fields() const { return m_fields; }
    QLineEdit *nameEdit() const { return m_fields->nameEdit(); }
    DateEdit *dateEdit() const { return m_fields->dateEdit(); }
    QComboBox *kindBox() const { return m_fields->kindBox(); }
    QComboBox *formBox() const { return m_fields->formBox(); }
    QLineEdit *groupEdit() const { return m_fields->groupEdit(); }
    QLineEdit *unitBox() const { return m_fields->unitBox(); }
    QSpinBox *issuedEdit() const { return m_fields->issuedEdit(); }
    QSpinBox *receivedEdit() const { return m_fields->receivedEdit(); }
    QLabel *validLabel() const { return m_fields->validLabel(); }
    QLabel *invalidLabel() const { return m_fields->invalidLabel(); }
    EvaluateeGrid *grid() const { return m_grid; }
    QCheckBox *allowEdit() const { return m_allowEdit; }
    QTreeWidget *navigation() const { return m_navigation; }
    QPushButton *button(const QString &caption) const;

    /// Message, question, name-input and person-picker runners; tests replace them to answer
    /// without a user.
    std::function<void(const QString &)> inform;
    std::function<bool(const QString &)> confirm;
    std::function<std::optional<QStringList>()> askNames;
    std::function<std::optional<QList<PickedPerson>>(const QString &unitPath)> pickPersons;

Q_SIGNALS:
    void resultsChanged();

public Q_SLOTS:
    void addTyped();
    void addFromLibrary();
    void deleteRow();
    void moveUp() { moveRow(-1); }
    void moveDown() { moveRow(1); }
    void save();
    void cancel();
    void updateForm();
    void setEditable(bool editable);

private:
    QWidget *buildBasicPage();
    void buildNavigation();
    void load(int eventId);
    /// The event as the fields and the list hold it.
    EventDraft draft() const;
    /// "保存": asks first when ballots would be discarded; true when the edits were saved.
    bool saveEdits();
    void showList();
    void moveRow(int by);
    int sheetSize() const;
    void popupUnitTree();

    TDataM &m_data;
    Database &m_db;
    CpEvent m_event;
    EvaluateeListEdit m_list;
    QTreeWidget *m_navigation;
    QStackedWidget *m_pages;
    QLabel *m_placeholder;
    EventFields *m_fields;
    EvaluateeGrid *m_grid;
    QCheckBox *m_allowEdit;
    QList<QPushButton *> m_buttons;
    QHash<QString, QWidget *> m_madePages;
};

} // namespace quorvel
