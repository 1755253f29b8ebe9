#pragma once

#include "forms/cpbdesigner.h"

#include <QDialog>

#include <functional>
#include <unordered_map>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace quorvel {

class CategoryWeightsPage;
class Database;
class TCpItemForm;

/// The form dialog "测评表设置": basic settings, the indicator tree and the rater categories.
/// The tree is a working copy; "确定" saves everything through saveCpbSet() and closes, a
/// refused save shows its message and stays open, "取消" writes nothing.
class TCpbSetForm : public QDialog
{
    Q_OBJECT

public:
    explicit TCpbSetForm(Database &db, QWidget *parent = nullptr);

    /// Loads a form: a new one (layout choosable, empty tree) or a stored one (its groups and
    /// indicators, the stored layout shown and both choices disabled). Opens on the first page.
    void editForm(const CpbRecord &form, bool isNew);
    /// The form as saved (its id once "确定" succeeded).
    const CpbRecord &form() const { return m_form; }

    /// The working copy of the indicator tree.
    IndicatorTree indicatorTree() const;
    /// Collects the fields and saves; returns the outcome (refusals leave the dialog open).
    Outcome save();

    // Commands of the page "测评项目设定" (the buttons call these).
    void addIndicator();
    void addSecondLevelIndicator();
    void modifyIndicator();
    void deleteIndicator();

    /// Runs the indicator dialog; tests replace it to fill the dialog without a user.
    std::function<bool(TCpItemForm &)> runItemDialog;

    QComboBox *typeBox() const { return m_type; }
    QLineEdit *nameEdit() const { return m_name; }
    QLineEdit *titleEdit() const { return m_title; }
    QGroupBox *sheetBox() const { return m_sheetBox; }
    QSpinBox *mNumBox() const { return m_mNum; }
    QRadioButton *layout1Button() const { return m_layout1; }
    QRadioButton *layout2Button() const { return m_layout2; }
    QTreeWidget *tree() const { return m_tree; }
    QCheckBox *allowSecondLevel() const { return m_allowSecondLevel; }
    QPushButton *addSecondLevelButton() const { return m_addSecond; }
    QLabel *layoutHint() const { return m_layoutHint; }
    QTabWidget *pages() const { return m_pages; }
    CategoryWeightsPage *categoriesPage() const { return m_categories; }

    void accept() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int chosenType() const;
    void updateSheetBox();
    void updateIndicatorPage();
    QTreeWidgetItem *addEntry(QTreeWidgetItem *parent, const QString &caption, const std::optional<TCpItemData> &data);
    void forgetEntries(QTreeWidgetItem *item);
    bool runItemForm(TCpItemForm &form);
    bool checkedItemForm(TCpItemForm &form);

    Database &m_db;
    CpbRecord m_form;
    bool m_isNew = true;
    std::unordered_map<const QTreeWidgetItem *, TCpItemData> m_records;

    QTabWidget *m_pages;
    QComboBox *m_type;
    QLineEdit *m_name;
    QLineEdit *m_title;
    QGroupBox *m_sheetBox;
    QSpinBox *m_mNum;
    QRadioButton *m_layout1;
    QRadioButton *m_layout2;
    QLabel *m_picture;
    QTreeWidget *m_tree;
    QCheckBox *m_allowSecondLevel;
    QPushButton *m_addSecond;
    QLabel *m_layoutHint;
    CategoryWeightsPage *m_categories;
};

} // namespace quorvel
