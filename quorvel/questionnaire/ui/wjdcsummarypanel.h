#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace quorvel {

class Database;

/// The summary page "概要" of the current questionnaire: handed-out and returned numbers
/// (editable, "修改" stores them, "取消" shows the stored ones again), imported sheets, sheets
/// matching the filter, and their share, which keeps its last value while either count is 0.
class WjdcSummaryPanel : public QWidget
{
    Q_OBJECT

public:
    explicit WjdcSummaryPanel(Database &db, QWidget *parent = nullptr);

    /// Shows the questionnaire (0 empties the number boxes) with the given matching count.
    void refresh(int wjid, int matching);
    /// "关闭筛选": matching count and share 0.
    void clearMatching();

    QLineEdit *outPageEdit() const { return m_outPage; }
    QLineEdit *bakPageEdit() const { return m_bakPage; }
    QLineEdit *importedEdit() const { return m_imported; }
    QLineEdit *matchingEdit() const { return m_matching; }
    QLineEdit *shareEdit() const { return m_share; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *revertButton() const { return m_revert; }

private:
    void save();

    Database &m_db;
    int m_wjid = 0;
    QLineEdit *m_outPage;
    QLineEdit *m_bakPage;
    QLineEdit *m_imported;
    QLineEdit *m_matching;
    QLineEdit *m_share;
    QPushButton *m_save;
    QPushButton *m_revert;
};

} // namespace quorvel
