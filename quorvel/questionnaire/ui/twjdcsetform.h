#pragma once

#include "questionnaire/questionnairedraft.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTableWidget;

namespace quorvel {

class Database;

/// The wizard "问卷调查设置" of "新建问卷": four pages shown one at a time ("1,问卷名称",
/// "2,题目数", "3,题目内容", "4,确定") with "< 上一步", "下一步 >" (captioned "确定" on the last
/// page) and "取 消". The pages edit a QuestionnaireDraft; "确定" saves it and closes with OK.
class TWjdcSetForm : public QDialog
{
    Q_OBJECT

public:
    explicit TWjdcSetForm(Database &db, QWidget *parent = nullptr);

    int pageIndex() const;
    /// The id of the saved questionnaire (after OK).
    int savedId() const { return m_savedId; }

    QLineEdit *nameEdit() const { return m_name; }
    QSpinBox *questionCountBox() const { return m_questionCount; }
    QSpinBox *defaultOptionsBox() const { return m_defaultOptions; }
    QTableWidget *grid() const { return m_grid; }
    QSpinBox *renumberBox() const { return m_renumberStart; }
    QPushButton *renumberButton() const { return m_renumber; }
    QPushButton *backButton() const { return m_back; }
    QPushButton *nextButton() const { return m_next; }
    QPushButton *cancelButton() const { return m_cancel; }

    /// Shows a refusal; tests replace it.
    std::function<void(const QString &)> inform;

private:
    void goBack();
    void goNext();
    void showPage(int index);
    /// Reads the grid into the draft; the first row with text in a number field is refused.
    Outcome gridToDraft();
    void draftToGrid();
    void save();

    Database &m_db;
    QuestionnaireDraft m_draft;
    int m_savedId = 0;
    QStackedWidget *m_pages;
    QLineEdit *m_name;
    QSpinBox *m_questionCount;
    QSpinBox *m_defaultOptions;
    QTableWidget *m_grid;
    QSpinBox *m_renumberStart;
    QPushButton *m_renumber;
    QPushButton *m_back;
    QPushButton *m_next;
    QPushButton *m_cancel;
};

} // namespace quorvel
