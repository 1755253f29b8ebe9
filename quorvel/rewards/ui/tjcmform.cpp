/*
 * Edits one reward or punishment record in a dialog with two stacked pages, one for each kind.
 * Both pages share the authority, date, reason and explanation fields through PageFields.
 * showRecord fills the widgets from the record and collect() reads them back on top of that
 * record. save() checks the date and stores the record through saveJcRecord. The kind box index,
 * the page index and isPunishment() all rely on the same order: reward is 0 and punishment is 1.
 */
#include "tjcmform.h"

#include "cadres/ui/tselectdwform.h"
#include "cadres/ui/tseloneform.h"
#include "core/datetext.h"
#include "core/ui/messages.h"
#include "database/ui/combofill.h"
#include "rewards/jccodes.h"
#include "tdmform.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCursor>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

// The placeholder shown while no recipient is chosen.
const QString kChoose = u"<点击选择>"_s;

// Tries the padded form first and then the unpadded one, so both "2010-06-15" and "2010-6-5" are
// accepted. Any other text gives a null QDate.
QDate parseDate(const QString &text)
{
    for (const QString &format : {u"yyyy-MM-dd"_s, u"yyyy-M-d"_s}) {
        const QDate date = QDate::fromString(text.trimmed(), format);
        if (date.isValid())
            return date;
    }
    return {};
}

} // namespace

TJcMForm::TJcMForm(Database &db, Database &cadreSource, const JcRecord &record, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_cadreSource(cadreSource)
    , m_record(record)
    , m_kind(new QComboBox)
    , m_team(new QRadioButton(u"班子"_s))
    , m_person(new QRadioButton(u"个人"_s))
    , m_recipientType(new QButtonGroup(this))
    , m_recipient(new QLineEdit)
    , m_pages(new QStackedWidget)
    , m_reasonButton(new QPushButton(u"常见原因"_s))
    , m_save(new QPushButton(u"保 存"_s))
{
    inform = [this](const QString &text) { showInfo(this, text); };
    setWindowTitle(u"奖惩信息"_s);

    auto *heading = new QLabel(u"奖惩情况记录"_s);
    QFont font = heading->font();
    font.setPointSizeF(font.pointSizeF() * 1.4);
    font.setBold(true);
    heading->setFont(font);
    heading->setAlignment(Qt::AlignCenter);

    // Reward goes in first so that index 0 is reward and index 1 is punishment, matching the page
    // order further down.
    m_kind->addItems({QString::fromUtf16(jccodes::kReward), QString::fromUtf16(jccodes::kPunishment)});
    m_recipientType->addButton(m_team, 1);
    m_recipientType->addButton(m_person, 0);
    m_recipient->setReadOnly(true);
    m_recipient->setPlaceholderText(kChoose);
    // The box is read-only, and a mouse press on it opens the picker through eventFilter.
    m_recipient->installEventFilter(this);
    m_recipient->setCursor(Qt::PointingHandCursor);

    auto *types = new QHBoxLayout;
    types->addWidget(m_team);
    types->addWidget(m_person);
    types->addStretch();
    auto *top = new QFormLayout;
    top->addRow(u"类别："_s, m_kind);
    top->addRow(u"奖惩对象类型："_s, types);
    top->addRow(u"奖惩对象："_s, m_recipient);

    m_pages->addWidget(buildRewardPage());
    m_pages->addWidget(buildPunishmentPage());

    auto *cancel = new QPushButton(u"取 消"_s);
    // Without auto-default none of the buttons fires on Enter, which leaves keyPressEvent free to
    // move focus instead.
    for (QPushButton *button : {m_reasonButton, m_save, cancel})
        button->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_reasonButton);
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(top);
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons);

    // The record is shown before the signals are connected, so setting the kind index does not run
    // kindChanged or copy fields between the pages.
    showRecord(record);
    connect(m_kind, &QComboBox::currentIndexChanged, this, &TJcMForm::kindChanged);
    connect(m_recipientType, &QButtonGroup::idClicked, this, &TJcMForm::recipientTypeChanged);
    connect(m_punishmentFields.category, &QComboBox::currentTextChanged, this, &TJcMForm::refillPunishmentNames);
    connect(m_reasonButton, &QPushButton::clicked, this, &TJcMForm::offerReasons);
    connect(m_save, &QPushButton::clicked, this, &TJcMForm::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(520, 560);
}

void TJcMForm::addCommonFields(PageFields &fields, QFormLayout *form)
{
    fields.authority = new QLineEdit;
    fields.date = new QLineEdit;
    fields.date->setPlaceholderText(u"yyyy-mm-dd"_s);
    fields.reason = new QPlainTextEdit;
    fields.explanation = new QPlainTextEdit;
    fields.reason->setTabChangesFocus(true);
    fields.explanation->setTabChangesFocus(true);
    form->addRow(u"批准机关"_s, fields.authority);
    // The pages are told apart by the address of their PageFields. Only the reward page gets the
    // level box, placed between authority and date. Its first entry is blank, with empty data.
    if (&fields == &m_rewardFields) {
        m_level = new QComboBox;
        m_level->addItem(QString(), QString());
        for (const jccodes::Level &level : jccodes::levels())
            m_level->addItem(level.text, level.code);
        form->addRow(u"奖励级别"_s, m_level);
    }
    form->addRow(u"批准时间"_s, fields.date);
    const bool punishment = &fields == &m_punishmentFields;
    form->addRow(punishment ? u"惩处原因"_s : u"奖励原因"_s, fields.reason);
    form->addRow(punishment ? u"惩处说明"_s : u"奖励说明"_s, fields.explanation);
}

QWidget *TJcMForm::buildRewardPage()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    m_rewardFields.category = new QComboBox;
    m_rewardFields.category->addItems(jccodes::rewardCategories());
    m_rewardName = new QLineEdit;
    form->addRow(u"奖励类别"_s, m_rewardFields.category);
    form->addRow(u"奖励名称"_s, m_rewardName);
    addCommonFields(m_rewardFields, form);
    return page;
}

QWidget *TJcMForm::buildPunishmentPage()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    m_punishmentFields.category = new QComboBox;
    // Both boxes are editable, so a category or name that is not in the lists can be typed in.
    m_punishmentFields.category->setEditable(true);
    m_punishmentFields.category->addItems(jccodes::punishmentCategories());
    m_punishmentName = new QComboBox;
    m_punishmentName->setEditable(true);
    form->addRow(u"惩处类别"_s, m_punishmentFields.category);
    form->addRow(u"惩处名称"_s, m_punishmentName);
    addCommonFields(m_punishmentFields, form);
    return page;
}

void TJcMForm::showRecord(const JcRecord &record)
{
    // Any kind other than the punishment code is shown as a reward, and any dxType other than 1
    // checks "个人".
    const bool punishment = record.jclbx == jccodes::kPunishment;
    m_kind->setCurrentIndex(punishment ? 1 : 0);
    m_pages->setCurrentIndex(punishment ? 1 : 0);
    (record.dxType == 1 ? m_team : m_person)->setChecked(true);
    m_recipient->setText(record.dxName);
    m_cid = record.cid;
    const PageFields &fields = punishment ? m_punishmentFields : m_rewardFields;
    if (punishment) {
        fields.category->setCurrentText(record.jclb);
        // The punishment names are refilled for the record's category before its name is set, so
        // the name can match an entry of that list.
        refillPunishmentNames();
        m_punishmentName->setCurrentText(record.jcmc);
    } else {
        // A category missing from the list gives index -1, which leaves the box with no selection.
        // A missing level code is clamped to index 0, the blank entry.
        fields.category->setCurrentIndex(fields.category->findText(record.jclb));
        m_rewardName->setText(record.jcmc);
        m_level->setCurrentIndex(std::max(0, m_level->findData(record.A14Z207)));
    }
    fields.authority->setText(record.jcjg);
    fields.date->setText(dateText(record.jcsj));
    fields.reason->setPlainText(record.jcyy);
    fields.explanation->setPlainText(record.jcsm);
}

bool TJcMForm::isPunishment() const
{
    return m_kind->currentIndex() == 1;
}

const TJcMForm::PageFields &TJcMForm::currentFields() const
{
    return isPunishment() ? m_punishmentFields : m_rewardFields;
}

QComboBox *TJcMForm::categoryBox(bool punishment) const
{
    return punishment ? m_punishmentFields.category : m_rewardFields.category;
}

QLineEdit *TJcMForm::authorityEdit(bool punishment) const
{
    return punishment ? m_punishmentFields.authority : m_rewardFields.authority;
}

QLineEdit *TJcMForm::dateEdit(bool punishment) const
{
    return punishment ? m_punishmentFields.date : m_rewardFields.date;
}

QPlainTextEdit *TJcMForm::reasonEdit(bool punishment) const
{
    return punishment ? m_punishmentFields.reason : m_rewardFields.reason;
}

QPlainTextEdit *TJcMForm::explanationEdit(bool punishment) const
{
    return punishment ? m_punishmentFields.explanation : m_rewardFields.explanation;
}

JcRecord TJcMForm::collect() const
{
    // The result starts from the record the dialog was given, so its id and anything the form does
    // not show are kept. A punishment keeps the level code it came with.
    JcRecord r = m_record;
    const bool punishment = isPunishment();
    const PageFields &fields = currentFields();
    r.jclbx = m_kind->currentText();
    r.dxType = m_team->isChecked() ? 1 : 0;
    r.cid = m_cid;
    r.dxName = m_recipient->text();
    r.jclb = fields.category->currentText();
    r.jcmc = punishment ? m_punishmentName->currentText() : m_rewardName->text();
    r.A14Z207 = punishment ? m_record.A14Z207 : m_level->currentData().toString();
    r.jcjg = fields.authority->text();
    r.jcsj = parseDate(fields.date->text());
    r.jcyy = fields.reason->toPlainText();
    r.jcsm = fields.explanation->toPlainText();
    return r;
}

void TJcMForm::save()
{
    JcRecord record = collect();
    // A blank date is allowed and saved as a null date. Only text that is present but does not
    // parse is refused, and the dialog stays open.
    const QString dateText = currentFields().date->text().trimmed();
    if (!dateText.isEmpty() && !record.jcsj.isValid()) {
        inform(u"批准时间不是有效的日期，请按“年-月-日”填写，例如 2010-06-15。"_s);
        return;
    }
    const Outcome outcome = saveJcRecord(m_db, record);
    if (!outcome) {
        inform(outcome.message);
        return;
    }
    // m_record is updated only after a successful save, and savedId() reads from it.
    m_record = record;
    accept();
}

void TJcMForm::kindChanged()
{
    // Both pages edit one record: what was typed on the page left behind goes with it.
    const int shown = isPunishment() ? 1 : 0;
    if (m_pages->currentIndex() != shown) {
        // The fields come from the page being left and go to the page of the new kind. Category,
        // name and level are not carried over.
        const PageFields &from = shown == 1 ? m_rewardFields : m_punishmentFields;
        const PageFields &to = currentFields();
        to.authority->setText(from.authority->text());
        to.date->setText(from.date->text());
        to.reason->setPlainText(from.reason->toPlainText());
        to.explanation->setPlainText(from.explanation->toPlainText());
    }
    m_pages->setCurrentIndex(shown);
}

void TJcMForm::recipientTypeChanged()
{
    // A change of recipient type drops the earlier choice, because its id came from the other
    // picker.
    m_recipient->clear();
    m_cid = 0;
}

void TJcMForm::setRecipient(const QString &name, int id)
{
    m_recipient->setText(name);
    m_cid = id;
}

void TJcMForm::chooseRecipient()
{
    // A unit is chosen in a non-modal pop-up that deletes itself on close and answers through the
    // callback. A person is chosen in a modal dialog. Cancelling it, or getting an empty record
    // back, leaves the recipient as it was.
    if (m_team->isChecked()) {
        auto *popup = new TSelectDwForm(m_cadreSource, this);
        popup->setAttribute(Qt::WA_DeleteOnClose);
        popup->popupAt(QCursor::pos(), [this](const QString &name, int id) { setRecipient(name, id); });
        return;
    }
    TSelOneForm picker(m_cadreSource, this);
    if (picker.exec() != QDialog::Accepted)
        return;
    const QSqlRecord person = picker.selectedPerson();
    if (!person.isEmpty())
        setRecipient(person.value(u"xm"_s).toString(), person.value(u"cadreid"_s).toInt());
}

void TJcMForm::refillPunishmentNames()
{
    // The typed name is kept across the refill. A category with no name source leaves the list
    // empty but keeps the text.
    const QString typed = m_punishmentName->currentText();
    m_punishmentName->clear();
    const jccodes::NameSource source = jccodes::punishmentNameSource(m_punishmentFields.category->currentText());
    if (source.has())
        FillComboFromCodes(m_db, source.list, source.parent, m_punishmentName);
    m_punishmentName->setCurrentText(typed);
}

void TJcMForm::offerReasons()
{
    // The code prefix follows the current kind text. The reason box is captured when the pop-up
    // opens, and each click replaces its whole text.
    auto *picker = new TDmForm(m_db, jccodes::reasonList(), jccodes::reasonCodePrefix(m_kind->currentText()), this);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    QPlainTextEdit *reason = currentFields().reason;
    picker->popupAt(QCursor::pos(), [reason](const QString &text) { reason->setPlainText(text); });
}

bool TJcMForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_recipient && event->type() == QEvent::MouseButtonPress) {
        chooseRecipient();
        // Returning true swallows the press, so the read-only box does not also take focus or
        // start a selection.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TJcMForm::keyPressEvent(QKeyEvent *event)
{
    // Enter moves on as in a paper form; the text boxes keep their own Enter for new lines.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    // Every other key goes to QDialog as usual, so Escape still rejects the dialog.
    QDialog::keyPressEvent(event);
}

} // namespace quorvel
