/*
 * Edits one recommendation event: its name, date, issued and returned vote counts, six rater
 * category names and its post grid. loadEvent keeps the stored event, or fresh defaults, in
 * m_event, and fill() puts it on the widgets. save() builds a copy from the widgets and asks
 * before the votes of removed posts go. It then writes with saveTjEvent, refills from the
 * database, locks editing and emits saved.
 */
#include "tjbasicpage.h"

#include "database/database.h"
#include "core/ui/messages.h"
#include "database/dberror.h"
#include "database/ui/columnlimits.h"
#include "pendingedit.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

// The date box shows nothing at its minimum, which stands for "no date".
const QDate kNoDate(1900, 1, 1);

// Seat cells are edited with a spin box of 1 to 999, the same bounds as kMaxSeats and the clamp in
// save().
class SeatDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *spin = new QSpinBox(parent);
        spin->setRange(1, 999);
        return spin;
    }
};

} // namespace

TjBasicPage::TjBasicPage(Database &db, QWidget *parent)
    : QWidget(parent)
    , m_db(db)
    , m_name(new QLineEdit(this))
    , m_date(new QDateEdit(this))
    , m_outP(new QSpinBox(this))
    , m_revP(new QSpinBox(this))
    , m_posts(new QTableWidget(0, 2, this))
    , m_allowEdit(new QCheckBox(u"允许修改"_s, this))
{
    confirm = [this](const QString &text) { return askOkCancel(this, text, u"提示"_s, false); };
    m_date->setDisplayFormat(u"yyyy-MM-dd"_s);
    m_date->setCalendarPopup(true);
    m_date->setMinimumDate(kNoDate);
    m_date->setSpecialValueText(u" "_s);
    m_outP->setRange(0, 999999);
    m_revP->setRange(0, 999999);

    auto *basic = new QGroupBox(u"一：基本信息"_s, this);
    auto *basicForm = new QFormLayout(basic);
    basicForm->addRow(u"考核名称"_s, m_name);
    basicForm->addRow(u"考核时间"_s, m_date);
    basicForm->addRow(u"发出总票数"_s, m_outP);
    basicForm->addRow(u"收回票数"_s, m_revP);

    auto *categories = new QGroupBox(u"二：设置填表人类别信息"_s, this);
    auto *categoryGrid = new QGridLayout(categories);
    for (int k = 0; k < 6; ++k) {
        m_categories[k] = new QLineEdit(categories);
        m_categories[k]->setMaxLength(kTjNameLength);
        // Two categories go in each grid row, label then edit: k=3 lands in row 1, with its label
        // in column 2 and its edit in column 3.
        categoryGrid->addWidget(new QLabel(u"类别%1："_s.arg(k + 1), categories), k / 2, (k % 2) * 2);
        categoryGrid->addWidget(m_categories[k], k / 2, (k % 2) * 2 + 1);
    }

    auto *posts = new QGroupBox(u"三：推荐职务设置"_s, this);
    m_posts->setHorizontalHeaderLabels({u"职务名称"_s, u"职数"_s});
    m_posts->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_posts->setColumnWidth(1, 80);
    m_posts->setItemDelegateForColumn(0, new ColumnLengthDelegate(u"tb_tjzw"_s, u"zwmc"_s, m_posts));
    m_posts->setItemDelegateForColumn(1, new SeatDelegate(m_posts));
    m_posts->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto *postLayout = new QVBoxLayout(posts);
    auto *postButtons = new QHBoxLayout;
    const auto addButton = [this](QBoxLayout *layout, const QString &caption, auto slot) {
        auto *button = new QPushButton(caption, this);
        connect(button, &QPushButton::clicked, this, slot);
        layout->addWidget(button);
        // Buttons are kept for button(), which finds them by caption. setEditable looks up "添加行"
        // and "删除行" that way, so those captions must stay in step.
        m_buttons << button;
    };
    addButton(postButtons, u"添加行"_s, &TjBasicPage::addRow);
    addButton(postButtons, u"删除行"_s, &TjBasicPage::deleteRows);
    postButtons->addStretch();
    postLayout->addWidget(m_posts);
    postLayout->addLayout(postButtons);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_allowEdit);
    bottom->addStretch();
    addButton(bottom, u"保存"_s, &TjBasicPage::save);
    addButton(bottom, u"取消"_s, &TjBasicPage::cancel);
    connect(m_allowEdit, &QCheckBox::toggled, this, &TjBasicPage::setEditable);

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(basic);
    top->addWidget(categories, 1);
    layout->addLayout(top);
    layout->addWidget(posts, 1);
    layout->addLayout(bottom);
}

QPushButton *TjBasicPage::button(const QString &caption) const
{
    for (QPushButton *b : m_buttons) {
        if (b->text() == caption)
            return b;
    }
    return nullptr;
}

void TjBasicPage::loadEvent(int eventId)
{
    // An id of 0, an unknown id or an event of another kind all give the fresh defaults. Their id
    // is 0, so a later save creates a new event.
    std::optional<TjEvent> stored = eventId ? loadTjEvent(m_db, eventId) : std::nullopt;
    m_event = stored ? *stored : TjEvent::fresh();
    fill();
}

void TjBasicPage::fill()
{
    m_name->setText(m_event.cpmc);
    m_date->setDate(m_event.khDate.isValid() ? m_event.khDate : kNoDate);
    m_outP->setValue(m_event.outP);
    m_revP->setValue(m_event.revP);
    for (int k = 0; k < 6; ++k)
        m_categories[k]->setText(m_event.tbrlb[k]);
    m_posts->setRowCount(0);
    if (m_event.id == 0) {
        // A new event starts with ten blank posts of one seat each.
        for (int r = 0; r < 10; ++r)
            appendPostRow(QString(), 1);
    } else {
        for (const TjPost &post : loadPosts(m_db, m_event.id))
            appendPostRow(post.zwmc, post.zwCount);
    }
}

void TjBasicPage::appendPostRow(const QString &name, int seats)
{
    const int row = m_posts->rowCount();
    m_posts->insertRow(row);
    m_posts->setItem(row, 0, new QTableWidgetItem(name));
    auto *count = new QTableWidgetItem;
    // Seats are stored as a number under EditRole, so the spin box edits an integer and save() can
    // read it with toInt().
    count->setData(Qt::EditRole, seats);
    m_posts->setItem(row, 1, count);
}

void TjBasicPage::addRow()
{
    appendPostRow(QString(), 1);
}

void TjBasicPage::deleteRows()
{
    QList<int> rows;
    for (const QModelIndex &index : m_posts->selectionModel()->selectedRows())
        rows << index.row();
    // Rows are removed from the highest index down, so earlier removals do not shift the rows
    // still to go. With rows 2 and 5 selected, row 5 goes first, then row 2.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    for (const int row : rows)
        m_posts->removeRow(row);
}

void TjBasicPage::setEditable(bool editable)
{
    for (QWidget *w : std::initializer_list<QWidget *>{m_name, m_date, m_outP, m_revP})
        w->setEnabled(editable);
    for (QLineEdit *edit : m_categories)
        edit->setEnabled(editable);
    m_posts->setEditTriggers(editable ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
    button(u"添加行"_s)->setEnabled(editable);
    button(u"删除行"_s)->setEnabled(editable);
    // Checking the box emits toggled, which calls setEditable again. By then the state matches,
    // and this check ends the recursion.
    if (m_allowEdit->isChecked() != editable)
        m_allowEdit->setChecked(editable);
}

void TjBasicPage::save()
{
    // An editor still open in the post grid is committed, so a value typed just before clicking
    // save is kept.
    commitPendingEdit(m_posts);
    // Working on a copy leaves m_event untouched when the save is refused or throws.
    TjEvent event = m_event;
    event.cpmc = m_name->text().trimmed();
    event.khDate = m_date->date() == kNoDate ? QDate() : m_date->date();
    event.outP = m_outP->value();
    event.revP = m_revP->value();
    for (int k = 0; k < 6; ++k)
        event.tbrlb[k] = m_categories[k]->text().trimmed();
    std::vector<PostRow> grid;
    for (int r = 0; r < m_posts->rowCount(); ++r) {
        const QTableWidgetItem *name = m_posts->item(r, 0);
        const QTableWidgetItem *seats = m_posts->item(r, 1);
        // A row without items counts as an empty name with one seat. Seat values outside 1 to 999
        // are clamped into that range.
        grid.push_back(
            {name ? name->text() : QString(), seats ? std::clamp(seats->data(Qt::EditRole).toInt(), 1, 999) : 1});
    }
    try {
        // Posts that go (a renamed post is a new one) take their votes with them: ask first.
        const PostChanges planned = event.id ? planPosts(m_db, event.id, grid) : PostChanges{};
        // The question puts the vote total in %1 and each entry of removedWithVotes on its own
        // line. Cancelling returns before anything is written.
        if (planned.votesDeleted > 0
            && !confirm(u"保存后以下职务将被删除（改名的职务按删除处理），所得的%1票一并删除：\n%2\n确认保存？"_s
                            .arg(planned.votesDeleted)
                            .arg(planned.removedWithVotes.join(u"\n"_s))))
            return;
        // deleteVotes is true only after the user has agreed. Without it, saveTjEvent refuses to
        // drop posts that hold votes.
        const Outcome saved = saveTjEvent(m_db, event, grid, planned.votesDeleted > 0);
        if (!saved) {
            emit message(saved.message);
            return;
        }
    } catch (const DbError &e) {
        emit message(e.message());
        return;
    }
    m_event = event;
    // Refilling reloads the posts as stored, so merged duplicate names and dropped empty rows show
    // at once.
    fill();
    emit message(u"保存成功!"_s);
    setEditable(false);
    emit saved(m_event.id);
}

void TjBasicPage::cancel()
{
    // Discards unsaved changes by reloading m_event's id. An unsaved new event returns to the
    // fresh defaults.
    loadEvent(m_event.id);
}

} // namespace quorvel
