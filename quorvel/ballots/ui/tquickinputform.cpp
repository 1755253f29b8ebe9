/*
 * Runs the "快速设置" tool window, where a ballot's marks are typed as a string. Once attachSheet
 * links it to the input window's sheet, typed text is turned into marks with MarkString and put on
 * the sheet. The category list and the sheet's category mirror each other. The window emits
 * signals for paging, copying a range and choosing a category. Text and category are set back
 * without feedback when a ballot loads: setText does not emit textEdited, and a blocker guards the
 * list.
 */
#include "tquickinputform.h"

#include "ballots/markstring.h"
#include "forms/ui/sheetwidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace quorvel {

using namespace Qt::StringLiterals;

TQuickInputForm::TQuickInputForm(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
    , m_text(new QLineEdit)
    , m_category(new QComboBox)
    , m_range(new QCheckBox(u"批量设置多页"_s))
    , m_rangeRow(new QWidget)
    , m_from(new QSpinBox)
    , m_to(new QSpinBox)
    , m_count(new QLabel)
    , m_copy(new QPushButton(u"复制"_s))
{
    setWindowTitle(u"快速设置"_s);
    setModal(false);
    m_from->setRange(1, 999999);
    m_to->setRange(1, 999999);

    auto *layout = new QVBoxLayout(this);
    auto *hint = new QLabel(u"您可以输入ABCD，或1234，按顺序录入项目，其他字符(如0或空格）表示未选择"_s);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    auto *textRow = new QHBoxLayout;
    textRow->addWidget(m_text, 1);
    textRow->addWidget(m_category);
    layout->addLayout(textRow);
    layout->addWidget(new QLabel(u"录入满后，输入栏自动禁止继续录入，按下PageUp PageDown翻页继续。"_s));
    layout->addWidget(m_range);
    auto *rangeLayout = new QHBoxLayout(m_rangeRow);
    rangeLayout->setContentsMargins(0, 0, 0, 0);
    rangeLayout->addWidget(m_from);
    rangeLayout->addWidget(new QLabel(u"至"_s));
    rangeLayout->addWidget(m_to);
    rangeLayout->addWidget(m_count);
    rangeLayout->addStretch();
    rangeLayout->addWidget(m_copy);
    layout->addWidget(m_rangeRow);
    m_rangeRow->setVisible(false);
    setFixedWidth(520);
    setFixedHeight(153);

    // textEdited, unlike textChanged, ignores showMarks' setText, so loading a ballot does not
    // write marks back.
    connect(m_text, &QLineEdit::textEdited, this, &TQuickInputForm::typed);
    connect(m_copy, &QPushButton::clicked, this, &TQuickInputForm::copyRequested);
    // activated fires only on the operator's choice, not when showCategory sets the index.
    connect(m_category, &QComboBox::activated, this, [this](int index) {
        if (m_sheet)
            m_sheet->setCategory(index + 1);
        Q_EMIT categoryChosen(index + 1);
    });
    connect(m_range, &QCheckBox::toggled, this, [this](bool on) {
        m_rangeRow->setVisible(on);
        // The fixed height grows from 153 to 191 to make room for the range row.
        setFixedHeight(on ? 191 : 153);
    });
    connect(m_from, &QSpinBox::valueChanged, this, &TQuickInputForm::updateRange);
    connect(m_to, &QSpinBox::valueChanged, this, &TQuickInputForm::updateRange);
    updateRange();
}

void TQuickInputForm::attachSheet(SheetWidget *sheet, bool extended)
{
    m_sheet = sheet;
    m_extended = extended;
    connect(sheet, &SheetWidget::categoryChanged, this, &TQuickInputForm::showCategory);
}

void TQuickInputForm::showBallot(int ord)
{
    m_ord = ord;
    if (!m_sheet)
        return;
    showCategory(m_sheet->category());
    // The text is refreshed only while the window is open; openOnSheet fills it when it opens.
    if (isVisible())
        showMarks(MarkString::withoutTrailingStars(m_sheet->marks()));
}

void TQuickInputForm::openOnSheet()
{
    showMarks(MarkString::withoutTrailingStars(m_sheet->marks()));
    showCategory(m_sheet->category());
    // Told the window is open; hideEvent clears this again.
    m_sheet->setQuickEntryOpen(true);
    show();
    raise();
    m_text->setFocus();
}

void TQuickInputForm::typed(const QString &text)
{
    Q_EMIT textTyped(text);
    // textTyped is always emitted. In range mode, the marks reach the sheet only when the shown
    // ballot's number lies within the range.
    if (!m_sheet || (rangeMode() && (m_ord < rangeFrom() || m_ord > rangeTo())))
        return;
    m_sheet->setMarks(MarkString::fromTyped(text, m_extended));
}

void TQuickInputForm::hideEvent(QHideEvent *event)
{
    if (m_sheet)
        m_sheet->setQuickEntryOpen(false);
    QDialog::hideEvent(event);
}

void TQuickInputForm::showMarks(const QString &marks)
{
    m_text->setText(marks);
}

void TQuickInputForm::setPositionCount(int count)
{
    // A count of 0 or less leaves the box effectively unlimited, at 32767 characters.
    m_text->setMaxLength(count > 0 ? count : 32767);
}

void TQuickInputForm::setCategoryNames(const QStringList &names)
{
    m_category->clear();
    m_category->addItems(names);
}

bool TQuickInputForm::rangeMode() const
{
    return m_range->isChecked();
}

int TQuickInputForm::rangeFrom() const
{
    return m_from->value();
}

int TQuickInputForm::rangeTo() const
{
    return m_to->value();
}

int TQuickInputForm::chosenCategory() const
{
    return m_category->currentIndex() + 1;
}

void TQuickInputForm::showCategory(int category)
{
    const QSignalBlocker blocker(m_category);
    // Categories outside 1 to the list's size, such as 0 for none, clear the selection (index -1).
    m_category->setCurrentIndex(category >= 1 && category <= m_category->count() ? category - 1 : -1);
}

QString TQuickInputForm::typedText() const
{
    return m_text->text();
}

QString TQuickInputForm::pageCountText(int from, int to)
{
    // From 3 to 7 gives "(共5页)"; from after to gives 0.
    return u"(共%1页)"_s.arg(from > to ? 0 : to - from + 1);
}

void TQuickInputForm::updateRange()
{
    m_count->setText(pageCountText(m_from->value(), m_to->value()));
}

void TQuickInputForm::keyPressEvent(QKeyEvent *event)
{
    // PageUp, PageDown and Escape are handled here and not passed on; every other key goes to
    // QDialog.
    if (event->key() == Qt::Key_PageUp) {
        Q_EMIT pageUp();
        return;
    }
    if (event->key() == Qt::Key_PageDown) {
        Q_EMIT pageDown();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace quorvel
