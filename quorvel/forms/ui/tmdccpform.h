#pragma once

#include "forms/cpbdesigner.h"

#include <QDialog>

#include <array>

class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;
class QTabWidget;

namespace quorvel {

class CategoryWeightsPage;
class Database;

/// The extended-format dialog "多等次测评表": name, title and evaluatees per sheet, the rater
/// categories, and 1-8 grades with description and score. "确定" saves through saveMdcCp().
class TMdcCpForm : public QDialog
{
    Q_OBJECT

public:
    explicit TMdcCpForm(Database &db, QWidget *parent = nullptr);

    /// Loads a form: the grade count is its number of grade rows (0 for a new form) and grades
    /// 1..8 are filled from those rows.
    void editForm(const CpbRecord &form, bool isNew);
    const CpbRecord &form() const { return m_form; }
    /// The grades 1..n as entered.
    std::vector<GradeDef> grades() const;
    Outcome save();
    void accept() override;

    QLineEdit *nameEdit() const { return m_name; }
    QLineEdit *titleEdit() const { return m_title; }
    QSpinBox *mNumBox() const { return m_mNum; }
    QSpinBox *gradeCountBox() const { return m_gradeCount; }
    QLineEdit *gradeDescription(int index) const { return m_descriptions[index]; }
    QDoubleSpinBox *gradeScore(int index) const { return m_scores[index]; }

private:
    void enableGrades(int count);

    Database &m_db;
    CpbRecord m_form;
    bool m_isNew = true;
    QTabWidget *m_pages;
    QLineEdit *m_name;
    QLineEdit *m_title;
    QSpinBox *m_mNum;
    CategoryWeightsPage *m_categories;
    QSpinBox *m_gradeCount;
    std::array<QLineEdit *, 8> m_descriptions{};
    std::array<QDoubleSpinBox *, 8> m_scores{};
};

} // namespace quorvel
