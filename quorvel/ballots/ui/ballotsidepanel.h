#pragma once

#include "ballots/ballotstore.h"
#include "evaluation/cpevent.h"

#include <QWidget>

#include <array>

class QLabel;
class QPushButton;
class QSpinBox;

namespace quorvel {

/// The side panel of the input window: the ballot number ("第" … "页"), "上一页" and "下一页",
/// and the counters "共计录入：", "非空白票：", "空白票：", one per rater category (captioned
/// with the category's name, or "类型1" …) and "<无填表人类别>", red when not 0.
class BallotSidePanel : public QWidget
{
    Q_OBJECT

public:
    explicit BallotSidePanel(const CpEvent &event, QWidget *parent = nullptr);

    QSpinBox *ordBox() const { return m_ord; }
    QPushButton *previousButton() const { return m_previous; }
    QPushButton *nextButton() const { return m_next; }
    void showCounts(const BallotCounts &counts);
    /// A counter's value label by its original caption ("共计录入：", "类型1" …, "<无填表人类别>").
    QLabel *counter(const QString &caption) const;

private:
    QSpinBox *m_ord;
    QPushButton *m_previous;
    QPushButton *m_next;
    std::array<QLabel *, 8> m_values{}; // totals (3), categories (4), without category
};

} // namespace quorvel
