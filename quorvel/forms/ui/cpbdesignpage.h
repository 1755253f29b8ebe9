#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QAction;
class QDialog;
class QToolBar;

namespace quorvel {

class CpbFormList;
class Database;
class SheetPreview;

/// The page "测评表设计": its tool bar ("添加", "删除", "修改", "套打设置") above the preview of
/// the current form's sheet, and the form list for the navigation group of the same name
/// (navigationList(), owned by the page until the main window takes it).
class CpbDesignPage : public QWidget
{
    Q_OBJECT

public:
    explicit CpbDesignPage(Database &db, QWidget *parent = nullptr);
    ~CpbDesignPage() override;

    /// The list to place in the navigation group "测评表设计".
    CpbFormList *navigationList() const { return m_list; }
    SheetPreview *preview() const { return m_preview; }
    QToolBar *toolBar() const { return m_toolBar; }
    /// The hidden command "扩展格式测评表" (its "添加" menu is not shown).
    QAction *addExtendedAction() const { return m_addExtended; }

    /// Confirmation, message and dialog runners; tests replace them to answer without a user.
    std::function<bool(const QString &)> confirm;
    std::function<void(const QString &)> inform;
    std::function<bool(QDialog &)> runDialog;

public Q_SLOTS:
    /// Entering the page: re-reads the list, keeping the current form when it is still listed.
    void enterPage();
    void addForm();
    void addExtendedForm();
    void modifyForm();
    void deleteForm();
    void printSetup();
    /// Shows the form's sheet centred in the work area (or clears it for 0).
    void showForm(int formId);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void reloadAndShow(int formId);
    template<typename Action>
    void guarded(Action action);

    Database &m_db;
    QPointer<CpbFormList> m_list;
    SheetPreview *m_preview;
    QToolBar *m_toolBar;
    QAction *m_addExtended;
};

} // namespace quorvel
