/*
 * Shows four rows, each with a category name field and a weight field. setValues fills the fields,
 * and names(), weights() and weightTexts() read them back. Weights are written, validated and
 * parsed in the C locale, so the decimal point is always '.' whatever the user's locale.
 */
#include "categoryweightspage.h"

#include "database/ui/columnlimits.h"
#include <QDoubleValidator>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QVBoxLayout>

namespace quorvel {

CategoryWeightsPage::CategoryWeightsPage(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(new QLabel(QStringLiteral("类别%1：").arg(i + 1)), i, 0);
        m_names[i] = new QLineEdit;
        // Name field i is tied to column tbrlb(i+1) of tb_cpb through limitToColumn.
        limitToColumn(m_names[i], QStringLiteral("tb_cpb"), QStringLiteral("tbrlb%1").arg(i + 1));
        grid->addWidget(m_names[i], i, 1);
        grid->addWidget(new QLabel(QStringLiteral("权重：")), i, 2);
        m_weights[i] = new QLineEdit;
        // The validator accepts 0…1000 with up to 4 decimals. It is parented to its line edit, so
        // Qt deletes it with that edit.
        auto *validator = new QDoubleValidator(0, 1000, 4, m_weights[i]);
        QLocale numbers = QLocale::c();
        // Group separators are rejected, so text such as "1,000" is not accepted.
        numbers.setNumberOptions(QLocale::RejectGroupSeparator);
        validator->setLocale(numbers);
        m_weights[i]->setValidator(validator);
        m_weights[i]->setMaximumWidth(80);
        grid->addWidget(m_weights[i], i, 3);
    }
    layout->addLayout(grid);
    auto *note = new QLabel(QStringLiteral("权重是指针对不同的测评，不同的填表人给出的分值在总成绩中所占的比例不同。"));
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addStretch();
}

void CategoryWeightsPage::setValues(const std::array<QString, 4> &names, const std::array<double, 4> &weights)
{
    for (int i = 0; i < 4; ++i) {
        m_names[i]->setText(names[i]);
        // Shortest round-trip formatting writes 0.5 as "0.5" and 1.0 as "1".
        m_weights[i]->setText(QLocale::c().toString(weights[i], 'g', QLocale::FloatingPointShortest));
    }
}

std::array<QString, 4> CategoryWeightsPage::names() const
{
    std::array<QString, 4> names;
    for (int i = 0; i < 4; ++i)
        names[i] = m_names[i]->text().trimmed();
    return names;
}

std::array<double, 4> CategoryWeightsPage::weights() const
{
    std::array<double, 4> weights{};
    for (int i = 0; i < 4; ++i)
        weights[i] = QLocale::c().toDouble(m_weights[i]->text().trimmed());
    return weights;
}

std::array<QString, 4> CategoryWeightsPage::weightTexts() const
{
    std::array<QString, 4> texts;
    // Unlike weights(), the text is returned as typed and untrimmed, so an empty field stays
    // distinct from "0".
    for (int i = 0; i < 4; ++i)
        texts[i] = m_weights[i]->text();
    return texts;
}

} // namespace quorvel
