/*
 * The unit dialog is opened by startAdd or startEdit, which set the unit id, name and parent
 * before it is shown. save() hands id, name and parent id to UnitStore::save; on success it
 * records the id and emits unitSaved, and on refusal it shows the message and keeps focus on the
 * name. "保存并继续添加" saves, then empties the name for another unit under the same parent. The
 * read-only parent field is changed only through the unit picker, which opens on a click via
 * eventFilter.
 */
#include "tdepforms.h"

#include "core/ui/setcontainereditable.h"
#include "tselectdwform.h"

#include "core/numbers.h"
#include "core/ui/messages.h"
#include "database/database.h"
#include "cadres/unitstore.h"

#include <QCursor>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel {

namespace {
// Shown in the parent field when the parent id is 0.
const QString kNone = QStringLiteral("<无>");
}

TDepFormS::TDepFormS(Database &db, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_name(new QLineEdit(this))
    , m_parent(new QLineEdit(this))
    , m_picker(new TSelectDwForm(db, this))
{
    setWindowTitle(QStringLiteral("单位信息设置"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("单位名称："), m_name);
    m_parent->setReadOnly(true);
    // Read-only so the parent cannot be typed; a click opens the picker through eventFilter.
    m_parent->installEventFilter(this);
    form->addRow(QStringLiteral("上级单位："), m_parent);
    layout->addLayout(form);
    auto *buttons = new QDialogButtonBox(this);
    m_continue = buttons->addButton(QStringLiteral("保存并继续添加"), QDialogButtonBox::ActionRole);
    auto *ok = buttons->addButton(QStringLiteral("确 定"), QDialogButtonBox::AcceptRole);
    auto *cancel = buttons->addButton(QStringLiteral("取 消"), QDialogButtonBox::RejectRole);
    for (QPushButton *b : {m_continue, ok, cancel})
        b->setAutoDefault(false);
    ok->setObjectName(QStringLiteral("okButton"));
    layout->addWidget(buttons);
    // OK closes only after a successful save; a refused save keeps the dialog open.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (save())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_continue, &QPushButton::clicked, this, &TDepFormS::saveAndContinue);
    installEnterMovesFocus(this);
    resize(380, 130);
}

void TDepFormS::setParentUnit(int id, const QString &name)
{
    m_parentId = id;
    m_parent->setText(id == 0 ? kNone : name);
}

void TDepFormS::startAdd(int selectedUnitId)
{
    m_unitId = 0;
    m_name->clear();
    // A new unit starts as a sibling of the selected unit: with unit 7 under unit 3 selected, the
    // parent becomes 3; with nothing selected, 0 and "<无>".
    const int parent = selectedUnitId ? UnitStore::parentOf(m_db, selectedUnitId) : 0;
    setParentUnit(parent, UnitStore::unitName(m_db, parent));
    // Continuing is offered only when adding.
    m_continue->setVisible(true);
    m_name->setFocus();
}

void TDepFormS::startEdit(int unitId)
{
    m_unitId = unitId;
    m_name->setText(UnitStore::unitName(m_db, unitId));
    const int parent = UnitStore::parentOf(m_db, unitId);
    setParentUnit(parent, UnitStore::unitName(m_db, parent));
    m_continue->setVisible(false);
    m_name->setFocus();
}

bool TDepFormS::save(bool continuing)
{
    const UnitSaveResult result = UnitStore::save(m_db, {m_unitId, m_name->text(), m_parentId});
    if (!result.outcome.ok) {
        showInfo(this, result.outcome.message);
        m_name->setFocus();
        return false;
    }
    m_savedId = result.id;
    // continuing tells listeners whether the dialog stays open for another unit.
    emit unitSaved(result.id, m_parentId, continuing);
    return true;
}

void TDepFormS::saveAndContinue()
{
    if (!save(true))
        return;
    // The next unit goes under the same parent.
    const int parent = m_parentId;
    // The shown parent name is kept, so the database is not read again.
    const QString parentName = m_parent->text();
    // Resetting the id makes the next save insert a new unit instead of updating the one just
    // saved.
    m_unitId = 0;
    m_name->clear();
    setParentUnit(parent, parentName);
    m_name->setFocus();
}

bool TDepFormS::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_parent && event->type() == QEvent::MouseButtonRelease) {
        // The picker opens at the mouse position and its choice sets both the parent id and name;
        // the click is consumed.
        m_picker->popupAt(QCursor::pos(), [this](const QString &name, int id) { setParentUnit(id, name); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace quorvel
