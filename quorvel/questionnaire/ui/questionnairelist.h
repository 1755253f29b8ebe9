#pragma once

#include <QWidget>

class QTreeWidget;

namespace quorvel {

class Database;

/// The questionnaire list of the navigation group "问卷调查": one column "问卷名", newest first.
/// The page "问卷调查" connects to it; the main window only places it.
class QuestionnaireList : public QWidget
{
    Q_OBJECT

public:
    explicit QuestionnaireList(QWidget *parent = nullptr);

    /// Re-reads the list and makes `selectId` current (the first questionnaire when it is not
    /// listed). Emits currentChanged.
    void reload(const Database &db, int selectId = 0);
    /// The current questionnaire's id, 0 when the list is empty.
    int currentId() const;
    QString currentTitle() const;
    int count() const;
    QTreeWidget *tree() const { return m_tree; }

Q_SIGNALS:
    void currentChanged(int wjid);

private:
    QTreeWidget *m_tree;
};

} // namespace quorvel
