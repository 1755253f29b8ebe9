#pragma once

#include "recommendation/candidates.h"

#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;
class QTableWidget;

namespace quorvel {

class Database;
struct PickedPerson;

/// "符合推荐条件的干部": the candidate list of an event ("姓名", "现任职务"), edited in the grid and
/// saved as a whole.
class TjCandidatePage : public QWidget
{
    Q_OBJECT

public:
    TjCandidatePage(Database &db, QWidget *parent = nullptr);

    void setEvent(int eventId);
    int eventId() const { return m_eventId; }
    QTableWidget *grid() const { return m_grid; }
    QPushButton *button(const QString &caption) const;
    std::vector<Candidate> gridCandidates() const;

    /// Person-picker and paste-dialog runners; tests replace them.
    std::function<std::optional<QList<PickedPerson>>()> pickPersons;
    std::function<std::optional<QString>()> askPastedList;

    /// Appends the stored candidates that `before` did not hold (names the quick input added),
    /// keeping the grid's unsaved edits, so that the next "保存" keeps both.
    void appendAddedSince(const std::vector<Candidate> &before);

public Q_SLOTS:
    void reload();
    void addFromCadres();
    void addTyped();
    void pasteList();
    void deleteRows();
    void moveUp();
    void moveDown();
    void save();

Q_SIGNALS:
    void message(const QString &text);

private:
    void appendRow(const Candidate &candidate);
    void moveRow(int by);

    Database &m_db;
    int m_eventId = 0;
    QTableWidget *m_grid;
    QList<QPushButton *> m_buttons;
};

/// "粘贴名单": a text box for a pasted name list.
std::optional<QString> askPastedCandidateList(QWidget *parent);

} // namespace quorvel
