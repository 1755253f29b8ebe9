#pragma once

#include "recommendation/tjevent.h"

#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace quorvel {

class Database;

/// "测评基本信息": name, date, ballot counts, the six rater category names and the post grid
/// ("职务名称", "职数"), with "保存", "取消" and "允许修改".
class TjBasicPage : public QWidget
{
    Q_OBJECT

public:
    TjBasicPage(Database &db, QWidget *parent = nullptr);

    /// Shows a stored event, or a new one's defaults for id 0.
    void loadEvent(int eventId);
    const TjEvent &event() const { return m_event; }

    QLineEdit *nameEdit() const { return m_name; }
    QDateEdit *dateEdit() const { return m_date; }
    QSpinBox *issuedEdit() const { return m_outP; }
    QSpinBox *receivedEdit() const { return m_revP; }
    QLineEdit *categoryEdit(int k) const { return m_categories[k - 1]; }
    QTableWidget *postGrid() const { return m_posts; }
    QCheckBox *allowEdit() const { return m_allowEdit; }
    QPushButton *button(const QString &caption) const;

    /// Asks before a save deletes votes with their posts; tests replace it.
    std::function<bool(const QString &)> confirm;

public Q_SLOTS:
    void save();
    void cancel();
    void addRow();
    void deleteRows();
    void setEditable(bool editable);

Q_SIGNALS:
    /// A save succeeded (the event exists from then on).
    void saved(int eventId);
    void message(const QString &text);

private:
    void fill();
    void appendPostRow(const QString &name, int seats);

    Database &m_db;
    TjEvent m_event;
    QLineEdit *m_name;
    QDateEdit *m_date;
    QSpinBox *m_outP;
    QSpinBox *m_revP;
    std::array<QLineEdit *, 6> m_categories;
    QTableWidget *m_posts;
    QCheckBox *m_allowEdit;
    QList<QPushButton *> m_buttons;
};

} // namespace quorvel
