/*
 * Edits a standard rating form in a three-tab dialog: basic settings, an indicator tree of at most
 * two levels, and category names with weights. editForm loads a record, and for an existing form
 * its stored indicator tree, into the widgets. accept runs save, which copies the widgets back
 * into the record, checks the weights and writes everything through saveCpbSet. Indicator data
 * lives in m_records keyed by tree item, so captions without data have no entry, and deleting an
 * item must first drop its own entry and those of its children.
 */
#include "tcpbsetform.h"

#include "database/ui/columnlimits.h"
#include "categoryweightspage.h"
#include "core/ui/messages.h"
#include "database/ui/changemessages.h"
#include "enterfocus.h"
#include "forms/khmethod.h"
#include "layoutpicture.h"
#include "tcpitemform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace quorvel {

namespace {
// The types the designer offers, in the order of its list.
const int kTypeCodes[] = {Khmethod::CadreEvaluation, Khmethod::TeamEvaluation, Khmethod::TeamSurvey};
} // namespace

TCpbSetForm::TCpbSetForm(Database &db, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_pages(new QTabWidget)
    , m_type(new QComboBox)
    , m_name(new QLineEdit)
    , m_title(new QLineEdit)
    , m_sheetBox(new QGroupBox)
    , m_mNum(new QSpinBox)
    , m_layout1(new QRadioButton(QStringLiteral("布局1")))
    , m_layout2(new QRadioButton(QStringLiteral("布局2")))
    , m_picture(new QLabel)
    , m_tree(new QTreeWidget)
    , m_allowSecondLevel(new QCheckBox(QStringLiteral("允许使用二级指标")))
    , m_addSecond(new QPushButton(QStringLiteral("添加二级指标")))
    , m_layoutHint(new QLabel(QStringLiteral("（限布局2使用）")))
    , m_categories(new CategoryWeightsPage)
{
    setWindowTitle(QStringLiteral("测评表设置"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);

    // 基本设置
    auto *basic = new QWidget;
    auto *basicLayout = new QVBoxLayout(basic);
    auto *fields = new QFormLayout;
    // The item order must match kTypeCodes, because combo index and type code are paired by
    // position.
    m_type->addItems(
        {QStringLiteral("干部民主测评"), QStringLiteral("领导班子民主测评"), QStringLiteral("领导班子民意调查")});
    fields->addRow(QStringLiteral("考核方法类别："), m_type);
    limitToColumn(m_name, QStringLiteral("tb_cpb"), QStringLiteral("name"));
    limitToColumn(m_title, QStringLiteral("tb_cpb"), QStringLiteral("title"));
    fields->addRow(QStringLiteral("测评表名称："), m_name);
    fields->addRow(QStringLiteral("显示标题："), m_title);
    basicLayout->addLayout(fields);
    auto *box = new QGridLayout(m_sheetBox);
    box->addWidget(new QLabel(QStringLiteral("每页测评人数：")), 0, 0);
    // Stored values outside 1 to 32 are clamped into this range by editForm.
    m_mNum->setRange(1, 32);
    m_mNum->setMaximumWidth(80);
    box->addWidget(m_mNum, 0, 1, Qt::AlignLeft);
    box->addWidget(new QLabel(QStringLiteral("布局方式：")), 1, 0);
    auto *choices = new QHBoxLayout;
    choices->addWidget(m_layout1);
    choices->addWidget(m_layout2);
    choices->addStretch();
    box->addLayout(choices, 1, 1);
    box->addWidget(m_picture, 2, 0, 1, 2);
    basicLayout->addWidget(m_sheetBox);
    auto *note = new QLabel(QStringLiteral("注意：“适合考核对象”和“布局方式”只能在新建测评表时设置，不能修改。"));
    note->setWordWrap(true);
    basicLayout->addWidget(note);
    basicLayout->addStretch();
    m_pages->addTab(basic, QStringLiteral("基本设置"));

    // 测评项目设定
    auto *items = new QWidget;
    auto *itemsLayout = new QHBoxLayout(items);
    m_tree->setHeaderHidden(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    itemsLayout->addWidget(m_tree, 1);
    auto *commands = new QVBoxLayout;
    auto *add = new QPushButton(QStringLiteral("添加指标"));
    auto *remove = new QPushButton(QStringLiteral("删除指标"));
    auto *modify = new QPushButton(QStringLiteral("修改指标"));
    commands->addWidget(add);
    commands->addWidget(m_addSecond);
    commands->addWidget(remove);
    commands->addWidget(modify);
    commands->addSpacing(12);
    commands->addWidget(m_allowSecondLevel);
    m_layoutHint->setEnabled(false);
    commands->addWidget(m_layoutHint);
    commands->addStretch();
    itemsLayout->addLayout(commands);
    m_pages->addTab(items, QStringLiteral("测评项目设定"));

    m_pages->addTab(m_categories, QStringLiteral("填表人类别"));

    auto *buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    // Acceptance goes to this class's accept(), which saves before closing; rejection closes
    // without saving.
    connect(buttons, &QDialogButtonBox::accepted, this, &TCpbSetForm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    connect(m_type, &QComboBox::currentIndexChanged, this, &TCpbSetForm::updateSheetBox);
    connect(m_layout1, &QRadioButton::toggled, this, &TCpbSetForm::updateSheetBox);
    // The indicator page re-reads type and layout each time it is opened, because both can change
    // on the first tab.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 1)
            updateIndicatorPage();
    });
    // The check box enables or disables the add button directly; updateIndicatorPage decides
    // whether the check box itself can be changed.
    connect(m_allowSecondLevel, &QCheckBox::toggled, m_addSecond, &QPushButton::setEnabled);
    connect(add, &QPushButton::clicked, this, &TCpbSetForm::addIndicator);
    connect(m_addSecond, &QPushButton::clicked, this, &TCpbSetForm::addSecondLevelIndicator);
    connect(modify, &QPushButton::clicked, this, &TCpbSetForm::modifyIndicator);
    connect(remove, &QPushButton::clicked, this, &TCpbSetForm::deleteIndicator);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &TCpbSetForm::modifyIndicator);
    // eventFilter watches this box to copy the name into an empty title.
    m_title->installEventFilter(this);
    // Called after all fields exist, because it only filters the children present at the time of
    // the call.
    installEnterFocus(this);
    resize(560, 440);
}

void TCpbSetForm::editForm(const CpbRecord &form, bool isNew)
{
    m_form = form;
    m_isNew = isNew;
    m_records.clear();
    m_tree->clear();

    int typeIndex = -1;
    // An unknown method code leaves the index at -1, so no type is selected and chosenType()
    // returns 0.
    for (int i = 0; i < 3; ++i) {
        if (kTypeCodes[i] == form.khmethod)
            typeIndex = i;
    }
    m_type->setCurrentIndex(typeIndex);
    m_name->setText(form.name);
    m_title->setText(form.title);
    // Out-of-range stored counts are clamped: for example, 0 shows as 1 and 40 as 32.
    m_mNum->setValue(std::clamp(form.mNum, 1, 32));
    m_categories->setValues(form.tbrlb, form.qz);

    bool hasGroups = false;
    if (!isNew) {
        const IndicatorTree tree = loadIndicatorTree(m_db, form.id);
        for (const IndicatorEntry &entry : tree) {
            // An entry without data is a group caption; any such entry turns second-level
            // indicators on.
            hasGroups = hasGroups || !entry.data;
            QTreeWidgetItem *item = addEntry(nullptr, entry.caption, entry.data);
            for (const IndicatorEntry &child : entry.children)
                addEntry(item, child.caption, child.data);
        }
        m_tree->expandAll();
    }
    m_allowSecondLevel->setChecked(hasGroups);
    m_addSecond->setEnabled(hasGroups);

    // Only btype 1 or 4 on a saved form selects the stored layout; new forms and other codes start
    // with Layout2, and the hint is shown only with a stored layout.
    const bool storedLayout = !isNew && (form.btype == 1 || form.btype == 4);
    m_layoutHint->setVisible(storedLayout);
    const LayoutChoice choice = storedLayout ? layoutChoiceOf(form.btype) : LayoutChoice::Layout2;
    m_layout1->setChecked(choice == LayoutChoice::Layout1);
    m_layout2->setChecked(choice == LayoutChoice::Layout2);
    // The layout can be chosen only while the form is new.
    m_layout1->setEnabled(isNew);
    m_layout2->setEnabled(isNew);
    updateSheetBox();
    m_pages->setCurrentIndex(0);
}

IndicatorTree TCpbSetForm::indicatorTree() const
{
    IndicatorTree tree;
    // Items without a record give entries without data, which is how group captions are written
    // back.
    auto entryOf = [this](const QTreeWidgetItem *item) {
        IndicatorEntry entry;
        entry.caption = item->text(0);
        auto found = m_records.find(item);
        if (found != m_records.end())
            entry.data = found->second;
        return entry;
    };
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *top = m_tree->topLevelItem(i);
        IndicatorEntry entry = entryOf(top);
        for (int c = 0; c < top->childCount(); ++c)
            entry.children.push_back(entryOf(top->child(c)));
        tree.push_back(std::move(entry));
    }
    return tree;
}

Outcome TCpbSetForm::save()
{
    m_form.khmethod = chosenType();
    m_form.name = m_name->text().trimmed();
    m_form.title = m_title->text().trimmed();
    m_form.mNum = m_mNum->value();
    m_form.tbrlb = m_categories->names();
    // The typed texts are checked before the parsed weights are taken, because weights() turns an
    // empty or unreadable box into 0.
    if (const Outcome weights = checkCategoryWeights(m_form.tbrlb, m_categories->weightTexts()); !weights)
        return weights;
    m_form.qz = m_categories->weights();
    const LayoutChoice layout = m_layout1->isChecked() ? LayoutChoice::Layout1 : LayoutChoice::Layout2;
    // saveCpbSet works on a copy. Only on success does its result replace m_form and the form stop
    // being new, so any later save passes isNew as false.
    CpbRecord saved = m_form;
    const Outcome outcome = saveCpbSet(m_db, saved, layout, indicatorTree(), m_isNew);
    if (outcome.ok) {
        m_form = saved;
        m_isNew = false;
    }
    return outcome;
}

void TCpbSetForm::accept()
{
    // A failed save keeps the dialog open; for the missing-type message, focus moves to the type
    // box.
    const Outcome outcome = runShowingMessages(this, [this] { return save(); });
    if (outcome.ok)
        QDialog::accept();
    else if (outcome.message == QStringLiteral("请选择测评类型!"))
        m_type->setFocus();
}

bool TCpbSetForm::eventFilter(QObject *watched, QEvent *event)
{
    // Entering an empty title box fills it with the name.
    if (watched == m_title && event->type() == QEvent::FocusIn && m_title->text().isEmpty())
        m_title->setText(m_name->text());
    // The event continues to the base class, so the title box still receives the focus.
    return QDialog::eventFilter(watched, event);
}

int TCpbSetForm::chosenType() const
{
    const int index = m_type->currentIndex();
    // Index -1, or any index past the three known types, gives 0.
    return index >= 0 && index < 3 ? kTypeCodes[index] : 0;
}

void TCpbSetForm::updateSheetBox()
{
    const int index = m_type->currentIndex();
    // Hidden only for the third type; index -1, meaning no type, still shows the box.
    m_sheetBox->setVisible(index <= 1);
    // m_layout1's toggled signal alone keeps the picture current, because switching between the
    // two exclusive buttons always toggles m_layout1.
    m_picture->setPixmap(layoutPicture(m_layout1->isChecked() ? LayoutChoice::Layout1 : LayoutChoice::Layout2));
}

void TCpbSetForm::updateIndicatorPage()
{
    // Second levels can be allowed for the first type in either layout, and otherwise only with
    // Layout2.
    m_allowSecondLevel->setEnabled(m_type->currentIndex() == 0 || m_layout2->isChecked());
    // Keeps the add button in step with the check box, even when the check box has just been
    // disabled.
    m_addSecond->setEnabled(m_allowSecondLevel->isChecked());
}

QTreeWidgetItem *TCpbSetForm::addEntry(QTreeWidgetItem *parent, const QString &caption,
                                       const std::optional<TCpItemData> &data)
{
    auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
    item->setText(0, caption);
    // Only items with data get a record; group captions remain bare tree items.
    if (data)
        m_records[item] = *data;
    return item;
}

// Recursive, so the records of the children are erased along with the item's own; the map's keys
// are item pointers.
void TCpbSetForm::forgetEntries(QTreeWidgetItem *item)
{
    for (int c = 0; c < item->childCount(); ++c)
        forgetEntries(item->child(c));
    m_records.erase(item);
}

bool TCpbSetForm::runItemForm(TCpItemForm &form)
{
    // runItemDialog, when set, is used instead of exec.
    return runItemDialog ? runItemDialog(form) : form.exec() == QDialog::Accepted;
}

bool TCpbSetForm::checkedItemForm(TCpItemForm &form)
{
    // The dialog refuses these itself; an entry that reaches the tree another way is checked too.
    const Outcome checked = checkIndicatorInput(form.input());
    if (!checked)
        showInfo(this, checked.message);
    return checked.ok;
}

void TCpbSetForm::addIndicator()
{
    TCpItemForm form(this);
    // The defaults are computed from the whole current tree.
    form.setItem(defaultItemFor(indicatorTree()));
    // The added entry always gets a record, even when the dialog is in group mode.
    form.setGroupMode(m_allowSecondLevel->isChecked());
    if (!runItemForm(form) || !checkedItemForm(form))
        return;
    const TCpItemData item = form.item();
    m_tree->setCurrentItem(addEntry(nullptr, item.name, item));
}

void TCpbSetForm::addSecondLevelIndicator()
{
    QTreeWidgetItem *parent = m_tree->currentItem();
    // Second levels go only under top-level items; no selection, or a selected child, is refused.
    if (!parent || parent->parent()) {
        showInfo(this, QStringLiteral("添加二级指标时，先选择一个上级指标."));
        return;
    }
    TCpItemForm form(this);
    form.setItem(defaultItemFor(indicatorTree()));
    if (!runItemForm(form) || !checkedItemForm(form))
        return;
    const TCpItemData item = form.item();
    addEntry(parent, item.name, item);
    parent->setExpanded(true);
}

void TCpbSetForm::modifyIndicator()
{
    QTreeWidgetItem *item = m_tree->currentItem();
    if (!item) {
        showInfo(this, QStringLiteral("请先在要修改的指标."));
        return;
    }
    TCpItemForm form(this);
    auto found = m_records.find(item);
    const bool hasRecord = found != m_records.end();
    // A caption without a record opens with default data and only its name editable, and it still
    // has no record after editing.
    TCpItemData data = hasRecord ? found->second : TCpItemData{};
    data.name = item->text(0);
    // Group mode applies only to top-level items, and only while second levels are allowed.
    form.setGroupMode(m_allowSecondLevel->isChecked() && !item->parent());
    form.setItem(data);
    form.setNameOnly(!hasRecord);
    if (!runItemForm(form) || !checkedItemForm(form))
        return;
    const TCpItemData edited = form.item();
    item->setText(0, edited.name);
    if (hasRecord)
        m_records[item] = edited;
}

void TCpbSetForm::deleteIndicator()
{
    QTreeWidgetItem *item = m_tree->currentItem();
    if (!item) {
        showInfo(this, QStringLiteral("请先在要删除的指标."));
        return;
    }
    // Records are erased before the delete, because deleting the item also deletes its children,
    // whose pointers would otherwise stay as keys in m_records.
    forgetEntries(item);
    delete item;
}

} // namespace quorvel
