/*
 * Runs the form design page. The tool bar commands and the list's links call the same add, delete,
 * modify and print-setup slots, and each slot runs inside guarded(), so a DbError is reported on
 * the page rather than leaving the slot. Every command works on the list's current form id, opens
 * a dialog through runDialog, and on acceptance re-reads the list with reloadAndShow. The list
 * then emits currentFormChanged, which drives showForm and so the preview. The page also re-reads
 * the list each time it is shown.
 */
#include "cpbdesignpage.h"

#include "core/ui/messages.h"
#include "cpbformlist.h"
#include "database/ui/databaseerrors.h"
#include "forms/cpbrecord.h"
#include "forms/cpbremoval.h"
#include "forms/khmethod.h"
#include "sheetpreview.h"
#include "tcpbsetform.h"
#include "tcpdocform.h"
#include "tmdccpform.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace quorvel {

CpbDesignPage::CpbDesignPage(Database &db, QWidget *parent)
    : QWidget(parent)
    , m_db(db)
    , m_list(new CpbFormList)
    , m_preview(new SheetPreview)
    , m_toolBar(new QToolBar)
{
    // Every command asks, informs and runs dialogs only through these three members, so replacing
    // them changes the behaviour of all commands at once.
    confirm = [this](const QString &text) { return askOkCancel(this, text); };
    inform = [this](const QString &text) { showInfo(this, text); };
    runDialog = [](QDialog &dialog) { return dialog.exec() == QDialog::Accepted; };

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_toolBar->addAction(QStringLiteral("添加"), this, &CpbDesignPage::addForm);
    m_toolBar->addAction(QStringLiteral("删除"), this, &CpbDesignPage::deleteForm);
    m_toolBar->addAction(QStringLiteral("修改"), this, &CpbDesignPage::modifyForm);
    m_toolBar->addAction(QStringLiteral("套打设置"), this, &CpbDesignPage::printSetup);
    // The second "添加" with the extended format stays hidden, as it always was.
    auto *hiddenAdd = new QToolButton;
    hiddenAdd->setText(QStringLiteral("添加"));
    hiddenAdd->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(hiddenAdd);
    m_addExtended = menu->addAction(QStringLiteral("扩展格式测评表"), this, &CpbDesignPage::addExtendedForm);
    hiddenAdd->setMenu(menu);
    // addWidget returns the tool bar's own action for the button; hiding that action keeps the
    // button off the bar while m_addExtended stays reachable through addExtendedAction().
    m_toolBar->addWidget(hiddenAdd)->setVisible(false);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_preview, 1);

    // The list drives the preview: every reload and selection change emits currentFormChanged with
    // the form id, which is 0 when nothing or a group caption is current, and showForm clears the
    // preview for 0.
    connect(m_list, &CpbFormList::currentFormChanged, this, &CpbDesignPage::showForm);
    connect(m_list, &CpbFormList::addRequested, this, &CpbDesignPage::addForm);
    connect(m_list, &CpbFormList::modifyRequested, this, &CpbDesignPage::modifyForm);
    connect(m_list, &CpbFormList::deleteRequested, this, &CpbDesignPage::deleteForm);
}

CpbDesignPage::~CpbDesignPage()
{
    // The list is the navigation group's once the main window placed it; otherwise it is ours.
    if (m_list && !m_list->parent())
        delete m_list;
}

// Runs a command and turns a DbError into a database error message shown on this page; other
// exceptions are not caught here.
template<typename Action>
void CpbDesignPage::guarded(Action action)
{
    try {
        action();
    } catch (const DbError &e) {
        reportDatabaseError(this, e);
    }
}

void CpbDesignPage::enterPage()
{
    // Passing the current id keeps the selection across the re-read; when that form is no longer
    // listed, reload falls back to the first listed form.
    guarded([this] { m_list->reload(m_db, m_list->currentFormId()); });
}

void CpbDesignPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Re-reading on each show makes forms changed in other places appear whenever the page becomes
    // visible.
    enterPage();
}

void CpbDesignPage::showForm(int formId)
{
    guarded([&] {
        if (formId > 0)
            m_preview->showForm(m_db, formId);
        else
            m_preview->clear();
    });
}

// Not wrapped in guarded() itself, because it is only called from inside guarded lambdas; the
// preview follows through the currentFormChanged that reload emits.
void CpbDesignPage::reloadAndShow(int formId)
{
    m_list->reload(m_db, formId);
}

void CpbDesignPage::addForm()
{
    guarded([this] {
        TCpbSetForm dialog(m_db, this);
        // true opens the dialog for a new record; after acceptance the list selects the id that
        // dialog.form() then reports.
        dialog.editForm(newCpbDefaults(), true);
        if (runDialog(dialog))
            reloadAndShow(dialog.form().id);
    });
}

void CpbDesignPage::addExtendedForm()
{
    guarded([this] {
        TMdcCpForm dialog(m_db, this);
        dialog.editForm(newExtendedCpbDefaults(), true);
        if (runDialog(dialog))
            reloadAndShow(dialog.form().id);
    });
}

void CpbDesignPage::modifyForm()
{
    guarded([this] {
        const int id = m_list->currentFormId();
        if (id <= 0)
            return;
        // A form used by evaluations that have ballots needs an extra confirmation, and cancelling
        // it leaves the form untouched.
        if (evaluationsWithBallots(m_db, id) > 0
            && !confirm(QStringLiteral("发现有测评项目正在使用本测评表，建议新建测评表，确认要修改吗?")))
            return;
        const std::optional<CpbRecord> form = readCpb(m_db, id);
        if (!form)
            return;
        bool accepted = false;
        // Forms with the extended method code open in their own dialog; every other code uses
        // TCpbSetForm.
        if (form->khmethod == Khmethod::Extended) {
            TMdcCpForm dialog(m_db, this);
            dialog.editForm(*form, false);
            accepted = runDialog(dialog);
        } else {
            TCpbSetForm dialog(m_db, this);
            dialog.editForm(*form, false);
            accepted = runDialog(dialog);
        }
        if (accepted)
            reloadAndShow(id);
    });
}

void CpbDesignPage::deleteForm()
{
    guarded([this] {
        const int id = m_list->currentFormId();
        // formCount is checked as well as the id, so an empty list or a selected group caption,
        // which has id 0, does nothing.
        if (m_list->formCount() == 0 || id <= 0)
            return;
        if (!confirm(QStringLiteral("确认删除测评表?")))
            return;
        // The following reloadAndShow(0) makes the first listed form current, not the neighbour of
        // the deleted one.
        deleteOrRetireForm(m_db, id);
        reloadAndShow(0);
    });
}

void CpbDesignPage::printSetup()
{
    guarded([this] {
        const int id = m_list->currentFormId();
        // Unlike delete, a missing selection is reported here, because the set-up dialog needs a
        // form id.
        if (m_list->formCount() == 0 || id <= 0) {
            inform(QStringLiteral("请先选择或添加测评表。"));
            return;
        }
        TCpDocForm dialog(m_db, id, this);
        // The dialog's result is not used; neither the list nor the preview is re-read afterwards.
        runDialog(dialog);
    });
}

} // namespace quorvel
