#pragma once

#include "recommendation/quickinput.h"

#include <QWidget>

class QLineEdit;
class QListWidget;

namespace quorvel {

class Database;
class TMztjForm;

/// "推荐对象快速录入": finds a candidate by name or pinyin initials and writes it on the ballot
/// of the input window beside it. A typed name that matches no one becomes a candidate.
class TPyTjForm : public QWidget
{
    Q_OBJECT

public:
    TPyTjForm(TMztjForm &ballot, Database &db, const QStringList &candidates);

    QLineEdit *textBox() const { return m_text; }
    QListWidget *results() const { return m_results; }
    /// What Enter in the text box does.
    void enter();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    void entered(const QString &name);

    TMztjForm &m_ballot;
    Database &m_db;
    QuickInput m_input;
    QLineEdit *m_text;
    QListWidget *m_results;
};

} // namespace quorvel
