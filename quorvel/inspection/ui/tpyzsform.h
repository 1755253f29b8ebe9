#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace quorvel {

class Database;
class PhraseTree;

/// "评语助手编辑器": the comment-phrase tree with the selected phrase's description and content
/// (both saved as they are edited), "添加", "删除" and dragging a phrase onto another to make it
/// a child while the box is ticked.
class TPyzsForm : public QDialog
{
    Q_OBJECT

public:
    explicit TPyzsForm(Database &db, QWidget *parent = nullptr);

    QTreeWidget *tree() const;
    QLineEdit *descEdit() const { return m_desc; }
    QPlainTextEdit *contentEdit() const { return m_content; }
    QCheckBox *dragBox() const { return m_allowDrag; }
    /// Selects the phrase of that id.
    void select(int id);
    int selectedId() const;

    std::function<bool(const QString &)> confirm;

public Q_SLOTS:
    void addPhrase();
    void deletePhrase();
    /// What a drop of one phrase onto another does.
    void movePhrase(int id, int newParentId);

private:
    void reload(int selectId);
    void showSelected();
    void saveSelected();

    Database &m_db;
    PhraseTree *m_tree;
    QLineEdit *m_desc;
    QPlainTextEdit *m_content;
    QCheckBox *m_allowDrag;
    bool m_filling = false;
};

} // namespace quorvel
