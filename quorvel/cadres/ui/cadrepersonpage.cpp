/*
 * Builds the "基本信息" page of one person and moves values between it and CadreFields. build places
 * line edits and code-list drop-downs in a grid and keys them by tb_cadre column name in m_edits
 * and m_combos. showPerson and collect walk those two maps. The time in m_zyzcTime and the photo
 * bytes stay outside the maps and are handled on their own. The classid drop-down is handled by
 * index, not by text. Clicks on the photo and changes to the birth month leave the page only as
 * signals.
 */
#include "cadrepersonpage.h"

#include "cadres/conditionsearch.h"
#include "core/monthtext.h"
#include "core/ui/monthedit.h"
#include "database/schema/schemacatalog.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>

namespace quorvel {

namespace {

QString str(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// Searches the custom condition fields by column name and returns the position, or -1 when the
// name is not found.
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

CadrePersonPage::CadrePersonPage(QWidget *parent)
    : QWidget(parent)
{
    build();
}

void CadrePersonPage::build()
{
    auto *grid = new QGridLayout(this);
    int row = 0;
    // Each helper captures row by reference, so it places its label and editor on the current row;
    // col 0 or 2 picks the left or right pair. Example: col 2 puts the label in column 2 and the
    // editor in column 3. The caller advances row itself.
    auto addLine = [&](const QString &caption, const char16_t *column, int col = 0) {
        auto *e = new QLineEdit(this);
        grid->addWidget(new QLabel(caption, this), row, col);
        grid->addWidget(e, row, col + 1);
        m_edits.insert(str(column), e);
        return e;
    };
    auto addMonth = [&](const QString &caption, const char16_t *column, int col = 0) {
        auto *e = new MonthEdit(this);
        grid->addWidget(new QLabel(caption, this), row, col);
        grid->addWidget(e, row, col + 1);
        m_edits.insert(str(column), e);
        return e;
    };
    // Code-list fields take a value of their list or none (the empty first entry).
    auto addCombo = [&](const QString &caption, const char16_t *column, const QStringList &items, int col = 0) {
        auto *c = new QComboBox(this);
        c->addItem(QString());
        c->addItems(items);
        // Index -1 shows no selection at all, which differs from selecting the empty entry at
        // index 0.
        c->setCurrentIndex(-1);
        grid->addWidget(new QLabel(caption, this), row, col);
        grid->addWidget(c, row, col + 1);
        m_combos.insert(str(column), c);
        return c;
    };

    addLine(QStringLiteral("姓 名"), u"xm");
    addCombo(QStringLiteral("性 别"), u"xb", {QStringLiteral("男"), QStringLiteral("女")}, 2);
    ++row;
    auto *birth = addMonth(QStringLiteral("出生年月"), u"csnyStr");
    m_age = new QLabel(QStringLiteral(" 岁"), this);
    grid->addWidget(m_age, row, 2);
    // The page does not work out the age itself; each change of the birth text is passed on as
    // birthChanged.
    connect(birth, &QLineEdit::textChanged, this, &CadrePersonPage::birthChanged);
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

    auto *title = new QGroupBox(QStringLiteral("专业技术职务"), this);
    auto *titleGrid = new QGridLayout(title);
    auto *zyjszw = new QLineEdit(title);
    // The acquired time is kept out of m_edits, so the map loops skip it and collect turns its
    // text into a date apart from them.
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

    // Both education groups get the same layout and differ only in their caption and three column
    // names.
    for (const auto &[caption, xl, xw, xxzy] : {std::tuple{u" 全日制教育 ", u"qrzxl", u"qrzxw", u"qrzxxzy"},
                                                std::tuple{u" 在职教育 ", u"zzxl", u"zzxw", u"zzxxzy"}}) {
        auto *box = new QGroupBox(str(caption), this);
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

    m_photoLabel = new QLabel(this);
    m_photoLabel->setFixedSize(120, 150);
    m_photoLabel->setFrameShape(QFrame::Box);
    m_photoLabel->setAlignment(Qt::AlignCenter);
    m_photoLabel->setScaledContents(true);
    m_photoLabel->installEventFilter(this);
    // The photo spans rows 0 to 4 in column 4, to the right of the field pairs.
    grid->addWidget(m_photoLabel, 0, 4, 5, 1);

    // Each edit takes at most what its column holds (long text columns have no limit).
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it) {
        // A length of 0 or less leaves the edit without a limit.
        if (const int length = maxLengthOf(QStringLiteral("tb_cadre"), it.key()); length > 0)
            it.value()->setMaxLength(length);
    }
    for (auto it = m_combos.cbegin(); it != m_combos.cend(); ++it) {
        const int length = maxLengthOf(QStringLiteral("tb_cadre"), it.key());
        // Only editable combos have a lineEdit(); for the others it is null, and they get no
        // limit.
        if (length > 0 && it.value()->lineEdit())
            it.value()->lineEdit()->setMaxLength(length);
    }
}

QStringList CadrePersonPage::columns() const
{
    // QMap keys come out sorted, edits first, then combos; the two columns held outside the maps
    // are appended at the end.
    return m_edits.keys() + m_combos.keys() + QStringList{QStringLiteral("zyzcTime"), QStringLiteral("photo")};
}

void CadrePersonPage::clear()
{
    for (QLineEdit *e : std::as_const(m_edits))
        e->clear();
    for (QComboBox *c : std::as_const(m_combos))
        c->setCurrentIndex(-1);
    // After the loop clears every combo to -1, classid alone is set to index 0.
    m_combos.value(QStringLiteral("classid"))->setCurrentIndex(0);
    m_zyzcTime->clear();
    // Clears both the stored bytes and the shown picture.
    setPhoto({});
    m_age->setText(QStringLiteral(" 岁"));
}

void CadrePersonPage::showPerson(const CadreFields &fields)
{
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it)
        it.value()->setText(fields.value(it.key()).toString());
    for (auto it = m_combos.cbegin(); it != m_combos.cend(); ++it) {
        if (it.key() == u"classid")
            it.value()->setCurrentIndex(fields.value(it.key()).toInt());
        else
            showCodeValue(it.value(), fields.value(it.key()).toString());
    }
    m_zyzcTime->setText(fields.value(QStringLiteral("zyzcTime")).toString());
    setPhoto(fields.value(QStringLiteral("photo")).toByteArray());
}

void CadrePersonPage::showCodeValue(QComboBox *combo, const QString &value)
{
    // A stored value outside the list (older data) is offered as it is, so that saving keeps it.
    int index = value.isEmpty() ? -1 : combo->findText(value);
    // A value not in the list is appended and selected; the appended entry stays in the combo for
    // later persons. An empty value selects nothing.
    if (index < 0 && !value.isEmpty()) {
        combo->addItem(value);
        index = combo->count() - 1;
    }
    combo->setCurrentIndex(index);
}

CadreFields CadrePersonPage::collect() const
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
    // Text that gives no valid date is stored as a typed null date, not as an invalid QDate.
    fields.insert(QStringLiteral("zyzcTime"), zyzc.isValid() ? QVariant(zyzc) : QVariant(QMetaType::fromType<QDate>()));
    fields.insert(QStringLiteral("photo"),
                  m_photo.isEmpty() ? QVariant(QMetaType::fromType<QByteArray>()) : QVariant(m_photo));
    return fields;
}

void CadrePersonPage::setPhoto(const QByteArray &photo)
{
    m_photo = photo;
    QPixmap pixmap;
    // Empty bytes, or bytes that don't load as an image, leave a null pixmap, which clears the
    // label.
    if (!m_photo.isEmpty())
        pixmap.loadFromData(m_photo);
    m_photoLabel->setPixmap(pixmap);
}

QString CadrePersonPage::personName() const
{
    // Relies on build having created the "xm" edit.
    return m_edits.value(QStringLiteral("xm"))->text();
}

int CadrePersonPage::state() const
{
    // Clamps the index into 0..2, so -1 gives 0 and 3 gives 2.
    return qBound(0, m_combos.value(QStringLiteral("classid"))->currentIndex(), 2);
}

bool CadrePersonPage::eventFilter(QObject *watched, QEvent *event)
{
    // A release on the photo label emits photoClicked and is consumed there.
    if (watched == m_photoLabel && event->type() == QEvent::MouseButtonRelease) {
        emit photoClicked();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quorvel
