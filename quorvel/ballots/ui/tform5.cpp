/*
 * Builds the "机读卡粘贴" dialog and reads its inputs back. The inputs are the pasted lines, a
 * comma-separated positions rule, and whether the rater category is fixed from the list or read
 * from a column of each line. accept keeps the dialog open until both lines and usable positions
 * exist.
 */
#include "tform5.h"

#include "core/ui/messages.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace quorvel {

using namespace Qt::StringLiterals;

TForm5::TForm5(QWidget *parent)
    : QDialog(parent)
    , m_lines(new QPlainTextEdit)
    , m_positions(new QLineEdit)
    , m_fixed(new QRadioButton(u"无填表人  统一按第"_s))
    , m_fromLine(new QRadioButton(u"有填表人  每行的第"_s))
    , m_category(new QComboBox)
    , m_position(new QSpinBox)
{
    setWindowTitle(u"机读卡粘贴"_s);
    m_lines->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_category->addItems({u"1"_s, u"2"_s, u"3"_s, u"4"_s});
    m_position->setRange(1, 9999);
    // Both radio buttons end up children of this dialog, so Qt's auto-exclusivity keeps exactly
    // one of them checked; the fixed category is the default.
    m_fixed->setChecked(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"拷贝机读卡到下面的框中"_s));
    layout->addWidget(m_lines, 1);
    auto *rule =
        new QLabel(u"读取规则（不包括填表人类别，每个识别位用“,”分开，如1,2,5 表示从每行的1，2，5几个位置提取字符）"_s);
    rule->setWordWrap(true);
    layout->addWidget(rule);
    layout->addWidget(m_positions);
    auto *choices = new QGridLayout;
    choices->addWidget(m_fixed, 0, 0);
    choices->addWidget(m_category, 0, 1);
    choices->addWidget(new QLabel(u"类填表人"_s), 0, 2);
    choices->addWidget(m_fromLine, 1, 0);
    choices->addWidget(m_position, 1, 1);
    choices->addWidget(new QLabel(u"位是填表人类别"_s), 1, 2);
    choices->setColumnStretch(3, 1);
    layout->addLayout(choices);
    auto *buttons = new QDialogButtonBox;
    buttons->addButton(u"确 定"_s, QDialogButtonBox::AcceptRole);
    buttons->addButton(u"取 消"_s, QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &TForm5::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TForm5::reject);
    layout->addWidget(buttons);
    resize(560, 420);
}

void TForm5::setPositionsRule(const QString &rule)
{
    m_positions->setText(rule);
}

QString TForm5::positionsRule() const
{
    return m_positions->text().trimmed();
}

QStringList TForm5::lines() const
{
    // Every line is kept, including empty ones and the empty string after a final newline.
    return m_lines->toPlainText().split(u'\n');
}

BallotPaste::CategoryChoice TForm5::categoryChoice() const
{
    // The fields are: whether the category comes from each line, the fixed category 1 to 4 (list
    // position + 1), and the column 1 to 9999 holding it.
    return {m_fromLine->isChecked(), m_category->currentIndex() + 1, m_position->value()};
}

void TForm5::accept()
{
    // Text with only whitespace, or a rule that parses to no positions, keeps the dialog open with
    // a message.
    if (m_lines->toPlainText().trimmed().isEmpty() || BallotPaste::positions(positionsRule()).isEmpty()) {
        showInfo(this, u"请先设置要导入的内容和方式!"_s);
        return;
    }
    QDialog::accept();
}

} // namespace quorvel
