/*
 * Shows the manager accounts in a two-column table and lets the user add, change or delete one.
 * Adding and changing open TManSetForm; deleting first needs ManagerAccounts::checkDelete to allow
 * it and then the user's confirmation. Each row keeps its account id in the name cell under
 * Qt::UserRole, and currentId reads it back from the selected row. refresh rebuilds the rows on
 * every showing and after each accepted change, and reselects the account that was current before.
 */
#include "tmanagerform.h"

#include "tmansetform.h"

#include "accounts/manageraccounts.h"
#include "core/ui/messages.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quorvel {

TManagerForm::TManagerForm(Database &db, bool netEdition, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_netEdition(netEdition)
    , m_list(new QTableWidget(this))
{
    setWindowTitle(QStringLiteral("管理员设置"));
    auto *layout = new QVBoxLayout(this);
    m_list->setColumnCount(2);
    m_list->setHorizontalHeaderLabels({QStringLiteral("用户名"), QStringLiteral("处(科)室")});
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_list);
    auto *row = new QHBoxLayout;
    // Each caption is paired with the slot its button calls, so one loop builds the three buttons
    // in this order.
    const QList<QPair<const char16_t *, void (TManagerForm::*)()>> buttons{{u"新建帐户", &TManagerForm::addAccount},
                                                                           {u"删除帐户", &TManagerForm::deleteAccount},
                                                                           {u"修 改", &TManagerForm::editAccount}};
    for (const auto &[caption, slot] : buttons) {
        auto *b = new QPushButton(QString::fromUtf16(caption), this);
        // With auto-default off, Enter in the dialog does not press one of these buttons.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        row->addWidget(b);
    }
    auto *quit = new QPushButton(QStringLiteral("退出"), this);
    quit->setAutoDefault(false);
    connect(quit, &QPushButton::clicked, this, &QDialog::accept);
    row->addWidget(quit);
    layout->addLayout(row);
    // A double click runs the same edit as the button; the signal's row and column arguments are
    // dropped because editAccount takes none.
    connect(m_list, &QTableWidget::cellDoubleClicked, this, &TManagerForm::editAccount);
    resize(420, 320);
}

void TManagerForm::showEvent(QShowEvent *event)
{
    // The rows are rebuilt before the base class shows the dialog, so even the first showing lists
    // the current accounts.
    refresh();
    QDialog::showEvent(event);
}

void TManagerForm::refresh()
{
    // The current id is read before the rows are replaced, because the items it comes from are
    // about to be swapped out.
    const int keep = currentId();
    const auto accounts = ManagerAccounts(m_db).accounts();
    // setRowCount drops surplus rows when accounts have gone; every remaining cell is then given a
    // new item below.
    m_list->setRowCount(int(accounts.size()));
    for (int i = 0; i < accounts.size(); ++i) {
        auto *name = new QTableWidgetItem(accounts.at(i).userName);
        // The id rides on the name cell, so currentId can recover it without a hidden column.
        name->setData(Qt::UserRole, accounts.at(i).id);
        m_list->setItem(i, 0, name);
        m_list->setItem(i, 1, new QTableWidgetItem(accounts.at(i).ks));
        // Reselects the previously current account; if it no longer exists, no row ends up
        // selected.
        if (accounts.at(i).id == keep)
            m_list->selectRow(i);
    }
}

int TManagerForm::currentId() const
{
    const int row = m_list->currentRow();
    // A current row whose name cell is not selected counts as no choice and gives 0.
    if (row < 0 || !m_list->item(row, 0) || !m_list->item(row, 0)->isSelected())
        return 0;
    return m_list->item(row, 0)->data(Qt::UserRole).toInt();
}

void TManagerForm::addAccount()
{
    // Id 0 opens the dialog in new-account mode.
    TManSetForm dialog(m_db, m_netEdition, 0, this);
    if (dialog.exec() == QDialog::Accepted)
        refresh();
}

void TManagerForm::editAccount()
{
    const int id = currentId();
    // With no selected row there is nothing to edit.
    if (id == 0)
        return;
    TManSetForm dialog(m_db, m_netEdition, id, this);
    if (dialog.exec() == QDialog::Accepted)
        refresh();
}

void TManagerForm::deleteAccount()
{
    const int id = currentId();
    ManagerAccounts accounts(m_db);
    // checkDelete decides whether the account may go; when it refuses, its message is shown and
    // nothing changes.
    const Outcome check = accounts.checkDelete(id);
    if (!check) {
        showInfo(this, check.message);
        return;
    }
    if (!askOkCancel(this, QStringLiteral("确认删除此用户?")))
        return;
    // Removal happens only after both the check and the user's confirmation have passed.
    accounts.remove(id);
    refresh();
}

} // namespace quorvel
