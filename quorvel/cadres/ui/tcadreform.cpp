#include "tcadreform.h"

#include "core/ui/recordview.h"
#include "core/ui/monthedit.h"
#include "core/ui/recordtablemodel.h"
#include "core/ui/setcontainereditable.h"
#include "tphotoform.h"

#include "core/monthtext.h"
#include "core/numbers.h"
#include "core/ui/messages.h"
#include "database/datamodule.h"
#include "cadres/cadrelist.h"
#include "cadres/conditionsearch.h"
#include "cadres/personsearch.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace quorvel {

namespace {

// Columns the page edits as plain text.
const char16_t *const kTextColumns[] = {u"xm",    u"jgsheng", u"cssheng", u"zytc", u"zyjszw", u"zydj", u"qrzxl",
                                        u"qrzxw", u"qrzxxzy", u"zzxl",    u"zzxw", u"zzxxzy", u"zwjb", u"xrz"};
const char16_t *const kMonthColumns[] = {u"csnyStr", u"rdsjStr", u"gzsjStr"};

QString str(const char16_t *text)
{
    return QString::fromUtf16(text);
}

int indexOfCustomField(const char16_t *column)
{
    const auto &fields = CustomCondition::customFields();
    for (int i = 0; i < fields.size(); ++i) {
        if (QStringView(fields.at(i).column) == QStringView(column))
            return i;
    }
    return -1;
}

} // namespace

TCadreForm::TCadreForm(TDataM &data, QWidget *parent)
    : QDialog(parent)
    , m_data(data)
    , m_left(new QWidget(this))
    , m_state(new QComboBox(m_left))
    , m_search(new QLineEdit(m_left))
    , m_list(new QTableView(m_left))
    , m_listModel(new RecordTableModel({{QStringLiteral("xm"), QStringLiteral("姓 名")},
                                        {QStringLiteral("xb"), QStringLiteral("性 别")},
                                        {QStringLiteral("csnyStr"), QStringLiteral("出生年月")}},
                                       this))
    , m_count(new QLabel(m_left))
    , m_tabs(new QTabWidget(this))
    , m_basicPage(new QWidget(m_tabs))
    , m_allowEdit(new QCheckBox(QStringLiteral("允许修改"), this))
{
    setWindowTitle(QStringLiteral("干部信息管理"));
    auto *layout = new QHBoxLayout(this);

    auto *leftLayout = new QVBoxLayout(m_left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    m_state->addItems({QStringLiteral("在职干部库"), QStringLiteral("离退干部库"), QStringLiteral("调出干部库")});
    leftLayout->addWidget(m_state);
    m_search->setPlaceholderText(QStringLiteral("输入名称或拼音首字母"));
    leftLayout->addWidget(m_search);
    auto *links = new QHBoxLayout;
    auto *findButton = new QPushButton(QStringLiteral("查找"), m_left);
    auto *allButton = new QPushButton(QStringLiteral("全显"), m_left);
    for (QPushButton *b : {findButton, allButton}) {
        b->setFlat(true);
        b->setAutoDefault(false);
        links->addWidget(b);
    }
    leftLayout->addLayout(links);
    m_list->setModel(m_listModel);
    setUpRecordView(m_list);
    leftLayout->addWidget(m_list);
    leftLayout->addWidget(m_count);
    layout->addWidget(m_left);
    connect(findButton, &QPushButton::clicked, this, &TCadreForm::search);
    connect(allButton, &QPushButton::clicked, this, &TCadreForm::showAll);
    connect(m_search, &QLineEdit::returnPressed, this, &TCadreForm::search);
    connect(m_state, &QComboBox::currentIndexChanged, this, [this] {
        if (m_mode == Mode::List)
            reloadList(0);
    });
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TCadreForm::listRowChanged);

    auto *right = new QVBoxLayout;
    buildPage();
    m_tabs->addTab(m_basicPage, QStringLiteral("基本信息"));
    right->addWidget(m_tabs);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_allowEdit);
    buttons->addStretch();
    const auto addButton = [this, buttons](const QString &caption, void (TCadreForm::*slot)()) {
        auto *b = new QPushButton(caption, this);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
        return b;
    };
    m_addButton = addButton(QStringLiteral("添 加"), &TCadreForm::addPerson);
    m_deleteButton = addButton(QStringLiteral("删 除"), &TCadreForm::deletePerson);
    m_saveButton = addButton(QStringLiteral("保 存"), &TCadreForm::savePerson);
    m_cancelButton = addButton(QStringLiteral("取 消"), &TCadreForm::cancelChanges);
    auto *closeButton = new QPushButton(QStringLiteral("关 闭"), this);
    closeButton->setAutoDefault(false);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
    buttons->addWidget(closeButton);
    right->addLayout(buttons);
    layout->addLayout(right, 1);
    connect(m_allowEdit, &QCheckBox::toggled, this, &TCadreForm::setAllowEdit);

    if (m_data.cadreLinkEnabled()) {
        m_addButton->hide();
        m_deleteButton->hide();
        m_allowEdit->hide();
    }
    installEnterMovesFocus(m_basicPage);
    const auto editors = m_basicPage->findChildren<QWidget *>();
    for (QWidget *w : editors)
        w->installEventFilter(this);
}

void TCadreForm::buildPage()
{
    auto *grid = new QGridLayout(m_basicPage);
    int row = 0;
    auto addLine = [&](const QString &caption, const char16_t *column, int col = 0) {
        auto *e = new QLineEdit(m_basicPage);
        grid->addWidget(new QLabel(caption, m_basicPage), row, col);
        grid->addWidget(e, row, col + 1);
        m_edits.insert(str(column), e);
        return e;
    };
    auto addMonth = [&](const QString &caption, const char16_t *column, int col = 0) {
        auto *e = new MonthEdit(m_basicPage);
        grid->addWidget(new QLabel(caption, m_basicPage), row, col);
        grid->addWidget(e, row, col + 1);
        m_edits.insert(str(column), e);
        return e;
    };
    // Code-list fields take a value of their list or none (the empty first entry).
    auto addCombo = [&](const QString &caption, const char16_t *column, const QStringList &items, int col = 0) {
        auto *c = new QComboBox(m_basicPage);
        c->addItem(QString());
        c->addItems(items);
        c->setCurrentIndex(-1);
        grid->addWidget(new QLabel(caption, m_basicPage), row, col);
        grid->addWidget(c, row, col + 1);
        m_combos.insert(str(column), c);
        return c;
    };

    addLine(QStringLiteral("姓 名"), u"xm");
    addCombo(QStringLiteral("性 别"), u"xb", {QStringLiteral("男"), QStringLiteral("女")}, 2);
    ++row;
    auto *birth = addMonth(QStringLiteral("出生年月"), u"csnyStr");
    m_age = new QLabel(QStringLiteral(" 岁"), m_basicPage);
    grid->addWidget(m_age, row, 2);
    connect(birth, &QLineEdit::textChanged, this, &TCadreForm::updateAge);
    ++row;
    addCombo(QStringLiteral("民 族"), u"mz", CustomCondition::listValues(indexOfCustomField(u"mz")));
    addLine(QStringLiteral("籍 贯"), u"jgsheng", 2);
    ++row;
    addLine(QStringLiteral("出生地"), u"cssheng");
    addCombo(QStringLiteral("政治面貌"), u"zzmm", CustomCondition::listValues(indexOfCustomField(u"zzmm")), 2);
    ++row;
    addMonth(QStringLiteral("入党时间"), u"rdsjStr");
    addMonth(QStringLiteral("工作时间"), u"gzsjStr", 2);
    ++row;
    addCombo(QStringLiteral("健康状况"), u"jkzk",
             {QStringLiteral("健康"), QStringLiteral("一般"), QStringLiteral("较弱")});
    addLine(QStringLiteral("专业特长"), u"zytc", 2);
    ++row;

    auto *title = new QGroupBox(QStringLiteral("专业技术职务"), m_basicPage);
    auto *titleGrid = new QGridLayout(title);
    auto *zyjszw = new QLineEdit(title);
    m_zyzcTime = new MonthEdit(title);
    auto *zydj = new QLineEdit(title);
    titleGrid->addWidget(new QLabel(QStringLiteral("任职资格"), title), 0, 0);
    titleGrid->addWidget(zyjszw, 0, 1);
    titleGrid->addWidget(new QLabel(QStringLiteral("取得时间"), title), 0, 2);
    titleGrid->addWidget(m_zyzcTime, 0, 3);
    titleGrid->addWidget(new QLabel(QStringLiteral("等 级"), title), 0, 4);
    titleGrid->addWidget(zydj, 0, 5);
    m_edits.insert(QStringLiteral("zyjszw"), zyjszw);
    m_edits.insert(QStringLiteral("zydj"), zydj);
    grid->addWidget(title, row++, 0, 1, 4);

    for (const auto &[caption, xl, xw, xxzy] : {std::tuple{u" 全日制教育 ", u"qrzxl", u"qrzxw", u"qrzxxzy"},
                                                std::tuple{u" 在职教育 ", u"zzxl", u"zzxw", u"zzxxzy"}}) {
        auto *box = new QGroupBox(str(caption), m_basicPage);
        auto *g = new QGridLayout(box);
        auto *a = new QLineEdit(box);
        auto *b = new QLineEdit(box);
        auto *c = new QLineEdit(box);
        g->addWidget(new QLabel(QStringLiteral("学 历"), box), 0, 0);
        g->addWidget(a, 0, 1);
        g->addWidget(new QLabel(QStringLiteral("学 位"), box), 0, 2);
        g->addWidget(b, 0, 3);
        g->addWidget(new QLabel(QStringLiteral("毕业学校\n及专业"), box), 1, 0);
        g->addWidget(c, 1, 1, 1, 3);
        m_edits.insert(str(xl), a);
        m_edits.insert(str(xw), b);
        m_edits.insert(str(xxzy), c);
        grid->addWidget(box, row++, 0, 1, 4);
    }
    addLine(QStringLiteral("职务级别"), u"zwjb");
    addLine(QStringLiteral("现任职务"), u"xrz", 2);
    ++row;
    auto *state = addCombo(QStringLiteral("状  态"), u"classid",
                           {QStringLiteral("在职"), QStringLiteral("离退"), QStringLiteral("调出")});
    state->setEditable(false);

    m_photoLabel = new QLabel(m_basicPage);
    m_photoLabel->setFixedSize(120, 150);
    m_photoLabel->setFrameShape(QFrame::Box);
    m_photoLabel->setAlignment(Qt::AlignCenter);
    m_photoLabel->setScaledContents(true);
    m_photoLabel->installEventFilter(this);
    grid->addWidget(m_photoLabel, 0, 4, 5, 1);
}

void TCadreForm::openList()
{
    start(Mode::List);
}

void TCadreForm::openPerson(int cadreId)
{
    m_cadreId = cadreId;
    start(Mode::Person);
}

void TCadreForm::openNew(int placeInUnitId)
{
    m_placeInUnitId = placeInUnitId;
    start(Mode::New);
}

void TCadreForm::start(Mode mode)
{
    m_mode = mode;
    m_saved = false;
    m_lastSavedId = 0;
    m_left->setVisible(mode == Mode::List);
    m_deleteButton->setVisible(mode == Mode::List && !m_data.cadreLinkEnabled());
    m_tabs->setCurrentIndex(0);
    if (mode == Mode::List) {
        m_state->blockSignals(true);
        m_state->setCurrentIndex(0);
        m_state->blockSignals(false);
        m_search->clear();
        clearPerson();
        reloadList(0);
        if (m_listModel->rowCount() > 0)
            m_list->selectRow(0);
    } else if (mode == Mode::Person) {
        loadPerson(m_cadreId);
    } else {
        clearPerson();
    }
    const bool editNow = mode == Mode::New && !m_data.cadreLinkEnabled();
    m_allowEdit->setChecked(editNow);
    setAllowEdit(editNow);
    if (editNow)
        edit(QStringLiteral("xm"))->setFocus();
    resize(mode == Mode::List ? 900 : 700, 560);
}

void TCadreForm::clearPerson()
{
    m_cadreId = 0;
    for (QLineEdit *e : std::as_const(m_edits))
        e->clear();
    for (QComboBox *c : std::as_const(m_combos))
        c->setCurrentIndex(-1);
    m_combos.value(QStringLiteral("classid"))->setCurrentIndex(0);
    m_zyzcTime->clear();
    m_photo.clear();
    m_photoLabel->setPixmap(QPixmap());
    m_age->setText(QStringLiteral(" 岁"));
    m_loaded = collect();
}

void TCadreForm::loadPerson(int cadreId)
{
    clearPerson();
    const QSqlRecord r = readPerson(m_data.cadreSource(), cadreId);
    if (r.isEmpty())
        return;
    m_cadreId = cadreId;
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it)
        it.value()->setText(VarText(r.value(it.key())));
    for (auto it = m_combos.cbegin(); it != m_combos.cend(); ++it) {
        if (it.key() == u"classid")
            it.value()->setCurrentIndex(qBound(0, VarInt(r.value(it.key())), 2));
        else
            showCodeValue(it.value(), VarText(r.value(it.key())));
    }
    const QVariant zyzc = r.value(QStringLiteral("zyzcTime"));
    m_zyzcTime->setText(zyzc.isNull() ? QString()
                                      : NormalizeMonthText(zyzc.toDate().toString(QStringLiteral("yyyy-MM-dd"))));
    m_photo = r.value(QStringLiteral("photo")).toByteArray();
    QPixmap pixmap;
    if (!m_photo.isEmpty())
        pixmap.loadFromData(m_photo);
    m_photoLabel->setPixmap(pixmap);
    updateAge();
    m_loaded = collect();
}

void TCadreForm::showCodeValue(QComboBox *combo, const QString &value)
{
    // A stored value outside the list (older data) is offered as it is, so that saving keeps it.
    int index = value.isEmpty() ? -1 : combo->findText(value);
    if (index < 0 && !value.isEmpty()) {
        combo->addItem(value);
        index = combo->count() - 1;
    }
    combo->setCurrentIndex(index);
}

CadreFields TCadreForm::collect() const
{
    CadreFields fields;
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it)
        fields.insert(it.key(), it.value()->text());
    for (auto it = m_combos.cbegin(); it != m_combos.cend(); ++it) {
        if (it.key() == u"classid")
            fields.insert(it.key(), qMax(0, it.value()->currentIndex()));
        else
            fields.insert(it.key(), it.value()->currentText());
    }
    const QDate zyzc = monthTextToDate(m_zyzcTime->text());
    fields.insert(QStringLiteral("zyzcTime"), zyzc.isValid() ? QVariant(zyzc) : QVariant(QMetaType::fromType<QDate>()));
    fields.insert(QStringLiteral("photo"),
                  m_photo.isEmpty() ? QVariant(QMetaType::fromType<QByteArray>()) : QVariant(m_photo));
    return fields;
}

bool TCadreForm::isChanged() const
{
    return collect() != m_loaded;
}

void TCadreForm::updateAge()
{
    m_age->setText(ageLabelText(m_edits.value(QStringLiteral("csnyStr"))->text(), m_data.main().dialect().today()));
}

bool TCadreForm::saveIfChanged(bool report)
{
    if (!isChanged() && !report)
        return true;
    const QDate today = m_data.main().dialect().today();
    const auto result = m_cadreId == 0 && m_mode == Mode::New
                            ? CadrePlacements::saveNewPerson(m_data.main(), collect(), m_placeInUnitId, today)
                            : CadreSaveRules::save(m_data.main(), m_cadreId, collect(), today);
    if (!result.outcome.ok) {
        showInfo(this, result.outcome.message);
        return false;
    }
    m_cadreId = result.cadreId;
    m_saved = true;
    m_lastSavedId = result.cadreId;
    m_loaded = collect();
    return true;
}

void TCadreForm::reloadList(int selectCadreId, bool selectLast)
{
    m_switching = true;
    const QString text = m_search->text();
    m_listModel->setRows(PersonSearch::cadreWindowList(m_data.cadreSource(), m_state->currentIndex(), text));
    m_count->setText(QString::number(m_listModel->rowCount()));
    m_list->resizeColumnsToContents();
    int row = selectCadreId ? m_listModel->find(QStringLiteral("CadreID"), selectCadreId) : -1;
    if (selectLast)
        row = m_listModel->rowCount() - 1;
    // The detail pane always shows a person of the list: the asked-for one, else the first.
    if (row < 0 && !selectLast && m_listModel->rowCount() > 0)
        row = 0;
    if (row >= 0)
        m_list->selectRow(row);
    else
        m_list->clearSelection();
    m_switching = false;
    if (row >= 0)
        loadPerson(VarInt(m_listModel->row(row).value(QStringLiteral("CadreID"))));
    else if (!selectLast)
        clearPerson();
}

void TCadreForm::listRowChanged()
{
    if (m_switching || m_mode != Mode::List)
        return;
    const QModelIndex current = m_list->currentIndex();
    if (!current.isValid())
        return;
    const int target = VarInt(m_listModel->row(current.row()).value(QStringLiteral("CadreID")));
    if (target == m_cadreId)
        return;
    if (!saveIfChanged(false)) {
        // Stay on the person whose values were refused.
        m_switching = true;
        const int back = m_listModel->find(QStringLiteral("CadreID"), m_cadreId);
        if (back >= 0)
            m_list->selectRow(back);
        else
            m_list->clearSelection();
        m_switching = false;
        return;
    }
    loadPerson(target);
}

void TCadreForm::search()
{
    if (!saveIfChanged(false))
        return;
    reloadList(m_cadreId);
}

void TCadreForm::showAll()
{
    if (!saveIfChanged(false))
        return;
    m_search->clear();
    reloadList(m_cadreId);
}

void TCadreForm::addPerson()
{
    if (!(m_edits.value(QStringLiteral("xm"))->text().isEmpty() && m_cadreId == 0) && !saveIfChanged(false))
        return;
    if (m_mode == Mode::List)
        reloadList(0, true);
    clearPerson();
    m_tabs->setCurrentIndex(0);
    m_edits.value(QStringLiteral("xm"))->setFocus();
}

void TCadreForm::savePerson()
{
    if (m_edits.value(QStringLiteral("xm"))->text().isEmpty()) {
        showInfo(this, QStringLiteral("姓名不能为空!"));
        return;
    }
    const bool wasNew = m_cadreId == 0;
    if (!saveIfChanged(true))
        return;
    showInfo(this, QStringLiteral("干部信息保存完成!"));
    if (wasNew && m_mode == Mode::List)
        showSavedInList();
}

void TCadreForm::showSavedInList()
{
    // A person saved with another status than the list shows: the list switches to that
    // status (and drops a search that would hide the person), so that the saved person stays.
    const int savedId = m_cadreId;
    const int status = qBound(0, m_combos.value(QStringLiteral("classid"))->currentIndex(), 2);
    if (status != m_state->currentIndex()) {
        m_state->blockSignals(true);
        m_state->setCurrentIndex(status);
        m_state->blockSignals(false);
    }
    reloadList(savedId);
    if (m_listModel->find(QStringLiteral("CadreID"), savedId) < 0) {
        m_search->clear();
        reloadList(savedId);
    }
}

void TCadreForm::cancelChanges()
{
    if (m_mode == Mode::List)
        reloadList(m_cadreId);
    if (m_cadreId)
        loadPerson(m_cadreId);
    else
        clearPerson();
}

void TCadreForm::deletePerson()
{
    const QString name = m_edits.value(QStringLiteral("xm"))->text();
    if (!askOkCancel(this, QStringLiteral("确认删除干部 ") + name + QStringLiteral(" ?"), QStringLiteral("警告"), false))
        return;
    int next = 0;
    if (m_cadreId) {
        const int row = m_listModel->find(QStringLiteral("CadreID"), m_cadreId);
        if (row >= 0 && row + 1 < m_listModel->rowCount())
            next = VarInt(m_listModel->row(row + 1).value(QStringLiteral("CadreID")));
        CadrePlacements::deleteCompletely(m_data.main(), m_cadreId);
    }
    clearPerson();
    reloadList(next, next == 0);
}

void TCadreForm::setAllowEdit(bool allowed)
{
    m_allowEdit->setStyleSheet(allowed ? QString() : QStringLiteral("color: blue"));
    for (QPushButton *b : {m_addButton, m_deleteButton, m_saveButton, m_cancelButton})
        b->setEnabled(allowed);
    SetContainerEditable(m_basicPage, allowed);
    if (allowed && m_mode == Mode::List && m_listModel->rowCount() == 0 && m_cadreId == 0)
        clearPerson();
}

void TCadreForm::editPhoto()
{
    TPhotoForm dialog(this);
    dialog.setPhoto(m_photo, m_edits.value(QStringLiteral("xm"))->text());
    dialog.setChangeAllowed(m_allowEdit->isChecked());
    if (dialog.exec() != QDialog::Accepted || !m_allowEdit->isChecked())
        return;
    m_photo = dialog.photo();
    QPixmap pixmap;
    if (!m_photo.isEmpty())
        pixmap.loadFromData(m_photo);
    m_photoLabel->setPixmap(pixmap);
}

void TCadreForm::done(int result)
{
    // Every way of closing passes here: "关 闭", the window's close button and Escape.
    if (isChanged()) {
        if (m_edits.value(QStringLiteral("xm"))->text().isEmpty()) {
            clearPerson(); // a changed person without a name is discarded
        } else if (!saveIfChanged(false)) {
            return;
        }
    }
    m_tabs->setCurrentIndex(0);
    QDialog::done(result);
}

bool TCadreForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_photoLabel && event->type() == QEvent::MouseButtonRelease) {
        editPhoto();
        return true;
    }
    if (event->type() == QEvent::KeyPress && !m_allowEdit->isChecked()) {
        const QString text = static_cast<QKeyEvent *>(event)->text();
        if (text.size() == 1 && (text.at(0).isLetterOrNumber() || text.at(0) == u' ')) {
            showInfo(this, QStringLiteral("编辑功能未打开,请选择<允许修改>启用编辑。"));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace quorvel
