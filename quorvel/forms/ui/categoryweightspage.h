#pragma once

#include <QWidget>

#include <array>

class QLineEdit;

namespace quorvel {

/// The page "填表人类别" of the form dialogs: names and weights of rater categories 1-4.
class CategoryWeightsPage : public QWidget
{
    Q_OBJECT

public:
    explicit CategoryWeightsPage(QWidget *parent = nullptr);

    void setValues(const std::array<QString, 4> &names, const std::array<double, 4> &weights);
    std::array<QString, 4> names() const;
    /// Weights as entered; an empty or unreadable box gives 0.
    std::array<double, 4> weights() const;
    /// Weights as typed, for checkCategoryWeights().
    std::array<QString, 4> weightTexts() const;
    /// The weight box of category 1 … 4.
    QLineEdit *weightEdit(int category) const { return m_weights.at(size_t(category - 1)); }

private:
    std::array<QLineEdit *, 4> m_names{};
    std::array<QLineEdit *, 4> m_weights{};
};

} // namespace quorvel
