#pragma once

#include "cadrelistpane.h"
#include "cadrepersonpage.h"
#include "cadres/cadresaverules.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTabWidget;
class QWidget;

namespace quorvel {

class TDataM;

/// The cadre window "干部信息管理": one person's page "基本信息" with the photo, and in list mode
/// the person list with its state filter and search. Opened modally in one of three ways; after
/// it closes, callers read whether a person was saved and the last saved id. Saving goes through
/// the cadre save rules. While the cadre link is enabled the add, delete and "允许修改" controls
/// are hidden, so nothing can be changed.
class TCadreForm : public QDialog
{
    Q_OBJECT

public:
    explicit TCadreForm(TDataM &data, QWidget *parent = nullptr);

    void openList();
    void openPerson(int cadreId);
    /// A new person; saving places them in that unit (0 for none) in the same transaction.
    void openNew(int placeInUnitId = 0);

    bool personSaved() const { return m_saved; }
    int lastSavedId() const { return m_lastSavedId; }

    /// The current person's values as the save rules take them.
    CadreFields collect() const;
    bool isChanged() const;
    int currentCadreId() const { return m_cadreId; }

    QLineEdit *edit(const QString &column) const { return m_page->edit(column); }
    QComboBox *combo(const QString &column) const { return m_page->combo(column); }
    QLineEdit *acquiredTimeEdit() const { return m_page->acquiredTimeEdit(); }
    QLabel *ageLabel() const { return m_page->ageLabel(); }
    QCheckBox *allowEditBox() const { return m_allowEdit; }
    QPushButton *saveButton() const { return m_saveButton; }
    QTableView *list() const { return m_left->list(); }
    QLineEdit *searchEdit() const { return m_left->search(); }
    QComboBox *stateFilter() const { return m_left->state(); }
    QWidget *basicPage() const { return m_page; }

public slots:
    void addPerson();
    void savePerson();
    void cancelChanges();
    void deletePerson();
    void search();
    void showAll();
    void setAllowEdit(bool allowed);
    void editPhoto();

protected:
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showSavedInList();
    enum class Mode { List, Person, New };
    void start(Mode mode);
    void loadPerson(int cadreId);
    void clearPerson();
    void updateAge();
    /// Saves when changed; shows a refusal and returns false.
    bool saveIfChanged(bool report);
    void reloadList(int selectCadreId, bool selectLast = false);
    void listRowChanged();

    TDataM &m_data;
    Mode m_mode = Mode::Person;
    int m_cadreId = 0;
    bool m_saved = false;
    int m_placeInUnitId = 0;
    int m_lastSavedId = 0;
    bool m_switching = false;
    CadreFields m_loaded;

    CadreListPane *m_left;
    QTabWidget *m_tabs;
    CadrePersonPage *m_page;
    QCheckBox *m_allowEdit;
    QPushButton *m_addButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};

} // namespace quorvel
