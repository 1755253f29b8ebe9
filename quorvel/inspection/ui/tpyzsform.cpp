/*
 * Edits the comment-phrase tree stored through CommentPhrases. reload() rebuilds the tree from
 * CommentPhrases::all and stores each phrase id in Qt::UserRole; showSelected() and saveSelected()
 * copy the current phrase into and out of the two editors. m_filling breaks the feedback loop:
 * while the tree or the editors are being filled, the change signals they raise must not write
 * back to the database. Dragging is off until the checkbox is ticked. PhraseTree then turns a drop
 * into movePhrase, which reparents the phrase in the database and rebuilds the tree. DbError
 * exceptions are caught and shown.
 */
#include "tpyzsform.h"

#include "core/ui/messages.h"
#include "database/dberror.h"
#include "inspection/commentphrases.h"

#include <QCheckBox>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

namespace quorvel {

using namespace Qt::StringLiterals;

/// The phrase tree: a drop asks the window to move the phrase instead of moving the item.
class PhraseTree : public QTreeWidget
{
public:
    // Called with the Qt::UserRole ids of the dragged item and of the item under the drop point.
    std::function<void(int id, int newParentId)> moved;

protected:
    void dropEvent(QDropEvent *event) override
    {
        QTreeWidgetItem *dragged = currentItem();
        QTreeWidgetItem *target = itemAt(event->position().toPoint());
        // The drop is accepted as IgnoreAction and the base dropEvent is not called, so the widget
        // never moves the item itself. The tree changes only when reload() runs after the database
        // has been updated.
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
        // A drop on empty space, onto the dragged item itself, or with no callback set does
        // nothing.
        if (dragged && target && dragged != target && moved)
            moved(dragged->data(0, Qt::UserRole).toInt(), target->data(0, Qt::UserRole).toInt());
    }
};

TPyzsForm::TPyzsForm(Database &db, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_tree(new PhraseTree)
    , m_desc(new QLineEdit(this))
    , m_content(new QPlainTextEdit(this))
    , m_allowDrag(new QCheckBox(u"选中后，允许使用鼠标拖动修改评语隶属关系"_s, this))
{
    setWindowTitle(u"评语助手编辑器"_s);
    // A replaceable hook: deletePhrase asks it for OK/Cancel and goes on only when it returns
    // true.
    confirm = [this](const QString &text) { return askOkCancel(this, text, QStringLiteral("提示"), false); };
    m_tree->setParent(this);
    m_tree->setHeaderHidden(true);
    // Dragging starts off, to match the unticked checkbox.
    m_tree->setDragDropMode(QAbstractItemView::NoDragDrop);
    m_tree->moved = [this](int id, int parentId) { movePhrase(id, parentId); };
    connect(m_allowDrag, &QCheckBox::toggled, this, [this](bool on) {
        m_tree->setDragDropMode(on ? QAbstractItemView::InternalMove : QAbstractItemView::NoDragDrop);
    });
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &TPyzsForm::showSelected);
    // textEdited fires only on user edits, but QPlainTextEdit::textChanged also fires on
    // setPlainText. This is why saveSelected checks m_filling.
    connect(m_desc, &QLineEdit::textEdited, this, &TPyzsForm::saveSelected);
    connect(m_content, &QPlainTextEdit::textChanged, this, &TPyzsForm::saveSelected);

    auto *intro =
        new QLabel(u"评语助手可以分类管理组织干部工作中常用的评语模板，最大程度上辅助您完成考核评价工作。\n"
                   u"您可以自行定义和添加评语模板，并对评语进行分类管理。注意，评语中“**”表示该处采用干部姓名替换。"_s,
                   this);
    intro->setWordWrap(true);
    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(u"简要描述（用于评语集树形目录中显示和查找）："_s, this));
    right->addWidget(m_desc);
    right->addWidget(new QLabel(u"详细内容："_s, this));
    right->addWidget(m_content, 1);
    auto *body = new QHBoxLayout;
    body->addWidget(m_tree, 1);
    body->addLayout(right, 2);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_allowDrag);
    buttons->addStretch();
    const QList<QPair<QString, std::function<void()>>> commands{{u"添加"_s, [this] { addPhrase(); }},
                                                                {u"删除"_s, [this] { deletePhrase(); }},
                                                                {u"上移"_s, {}},
                                                                {u"下移"_s, {}},
                                                                {u"退出"_s, [this] { accept(); }}};
    for (const auto &[caption, run] : commands) {
        auto *b = new QPushButton(caption, this);
        // Not auto-default, so pressing Enter in the description field does not click "添加" or
        // another button.
        b->setAutoDefault(false);
        // An entry with an empty function gets a disabled button instead of a connection.
        if (run)
            connect(b, &QPushButton::clicked, this, run);
        else
            b->setEnabled(false); // the phrase order is the key order
        buttons->addWidget(b);
    }

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
    resize(720, 480);
    // With 0 asked for, selectedId() normally stays 0, so the editors start empty and disabled.
    reload(0);
}

QTreeWidget *TPyzsForm::tree() const
{
    return m_tree;
}

void TPyzsForm::reload(int selectId)
{
    // Clearing and filling the tree raise currentItemChanged, and the flag stops showSelected from
    // running on a half-built tree.
    m_filling = true;
    m_tree->clear();
    const std::vector<CommentPhrase> phrases = CommentPhrases::all(m_db);
    // All items are created before any is attached, so a child can find a parent that comes later
    // in the list.
    QHash<int, QTreeWidgetItem *> items;
    for (const CommentPhrase &p : phrases) {
        auto *item = new QTreeWidgetItem({p.desc});
        item->setData(0, Qt::UserRole, p.id);
        items.insert(p.id, item);
    }
    for (const CommentPhrase &p : phrases) {
        // A phrase whose pid matches no phrase, or equals its own id, becomes a top-level item.
        // For example, with phrase 5 (pid 0, and no phrase 0) and phrase 7 (pid 5), item 5 is
        // top-level and item 7 is its child.
        if (QTreeWidgetItem *parent = items.value(p.pid); parent && p.pid != p.id)
            parent->addChild(items.value(p.id));
        else
            m_tree->addTopLevelItem(items.value(p.id));
    }
    m_tree->expandAll();
    m_filling = false;
    // Selection happens after m_filling is cleared so that currentItemChanged can fill the
    // editors. The explicit showSelected() covers the case where the current item did not change.
    select(selectId);
    showSelected();
}

void TPyzsForm::select(int id)
{
    // Every item is visited, so if ids repeat, the last match becomes current.
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        if ((*it)->data(0, Qt::UserRole).toInt() == id)
            m_tree->setCurrentItem(*it);
    }
}

int TPyzsForm::selectedId() const
{
    return m_tree->currentItem() ? m_tree->currentItem()->data(0, Qt::UserRole).toInt() : 0;
}

void TPyzsForm::showSelected()
{
    if (m_filling)
        return;
    m_filling = true;
    const int id = selectedId();
    QString desc, content;
    // The text is fetched again from the database instead of cached; an id that is not found
    // leaves both fields empty.
    for (const CommentPhrase &p : CommentPhrases::all(m_db)) {
        if (p.id == id) {
            desc = p.desc;
            content = p.content;
        }
    }
    m_desc->setText(desc);
    m_content->setPlainText(content);
    m_desc->setEnabled(id != 0);
    m_content->setEnabled(id != 0);
    m_filling = false;
}

void TPyzsForm::saveSelected()
{
    const int id = selectedId();
    // An id of 0 means nothing is selected.
    if (m_filling || id == 0)
        return;
    try {
        CommentPhrases::update(m_db, {id, 0, m_desc->text(), m_content->toPlainText()});
        // Only the item's text is changed in place, with no reload, so the selection and the
        // editor cursor stay where they are.
        m_tree->currentItem()->setText(0, m_desc->text());
    } catch (const DbError &e) {
        showError(this, e.message());
    }
}

void TPyzsForm::addPhrase()
{
    try {
        // add() returns the new phrase; reload selects it, and the focus moves to its description.
        reload(CommentPhrases::add(m_db).id);
        m_desc->setFocus();
    } catch (const DbError &e) {
        showError(this, e.message());
    }
}

void TPyzsForm::deletePhrase()
{
    const int id = selectedId();
    // The prompt shows the current item's description.
    if (id == 0 || !confirm(u"确实删除 "_s + m_tree->currentItem()->text(0) + u"?"_s))
        return;
    try {
        CommentPhrases::remove(m_db, id);
        reload(0);
    } catch (const DbError &e) {
        showError(this, e.message());
    }
}

void TPyzsForm::movePhrase(int id, int newParentId)
{
    // The checkbox is checked again here, so a direct call while it is unticked does nothing.
    if (!m_allowDrag->isChecked())
        return;
    try {
        // The tree is rebuilt only when reparent reports a change, and the moved phrase is then
        // selected again.
        if (CommentPhrases::reparent(m_db, id, newParentId))
            reload(id);
    } catch (const DbError &e) {
        showError(this, e.message());
    }
}

} // namespace quorvel
