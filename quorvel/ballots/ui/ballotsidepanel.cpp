/*
 * Builds the input window's side panel: a ballot-number spin box with "上一页" and "下一页" under it,
 * then an eight-row grid of caption and value labels. The value labels sit in m_values in the same
 * order as kCaptions. showCounts therefore fills them by position, and counter finds one by its
 * fixed caption, even while rows 3 to 6 show the event's own category names.
 */
#include "ballotsidepanel.h"

#include "ballots/ballotinput.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

// The original captions, by which tests and callers find a counter.
const QStringList kCaptions{u"共计录入："_s, u"非空白票："_s, u"空白票："_s, u"类型1"_s,
                            u"类型2"_s,      u"类型3"_s,      u"类型4"_s,    u"<无填表人类别>"_s};

} // namespace

BallotSidePanel::BallotSidePanel(const CpEvent &event, QWidget *parent)
    : QWidget(parent)
    , m_ord(new QSpinBox(this))
    , m_previous(new QPushButton(u"上一页"_s, this))
    , m_next(new QPushButton(u"下一页"_s, this))
{
    auto *layout = new QVBoxLayout(this);
    auto *ordRow = new QHBoxLayout;
    ordRow->addWidget(new QLabel(u"第"_s, this));
    m_ord->setRange(1, 9999999);
    // Without keyboard tracking, valueChanged fires only when typing ends, so a number typed digit
    // by digit jumps once and not to each partial number.
    m_ord->setKeyboardTracking(false);
    ordRow->addWidget(m_ord, 1);
    ordRow->addWidget(new QLabel(u"页"_s, this));
    layout->addLayout(ordRow);
    for (QPushButton *b : {m_previous, m_next}) {
        // Clicking these buttons leaves the keyboard focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(b);
    }

    const std::array<QString, 4> categories = BallotInput::counterCaptions(event);
    auto *grid = new QGridLayout;
    for (int row = 0; row < 8; ++row) {
        // Rows 3 to 6 take the category captions: row 4, for example, shows categories[1]. The
        // object name is always the fixed caption.
        const bool category = row >= 3 && row < 7;
        auto *caption = new QLabel(category ? categories[size_t(row - 3)] : kCaptions.at(row), this);
        caption->setObjectName(kCaptions.at(row));
        m_values[size_t(row)] = new QLabel(this);
        grid->addWidget(caption, row, 0);
        grid->addWidget(m_values[size_t(row)], row, 1);
    }
    layout->addLayout(grid);
    layout->addStretch();
}

void BallotSidePanel::showCounts(const BallotCounts &counts)
{
    const std::array<QString, 8> texts = BallotInput::counterTexts(counts);
    for (size_t i = 0; i < texts.size(); ++i)
        m_values[i]->setText(texts[i]);
    // Row 7 counts ballots without a rater category and turns red when that count is not 0. A
    // missing count is treated as 0.
    m_values[7]->setStyleSheet(counts.withoutCategory.value_or(0) != 0 ? u"color: red;"_s : QString());
}

QLabel *BallotSidePanel::counter(const QString &caption) const
{
    // An unknown caption gives nullptr.
    const qsizetype index = kCaptions.indexOf(caption);
    return index >= 0 ? m_values[size_t(index)] : nullptr;
}

} // namespace quorvel
