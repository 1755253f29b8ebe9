#pragma once

#include "rewards/jcrecord.h"

#include <QDialog>

#include <functional>

class QButtonGroup;
class QComboBox;
class QFormLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace quorvel {

class Database;

/// The record dialog "奖惩信息": the kind switches between the reward page and the punishment
/// page; the recipient is chosen with the unit picker (班子) or the person picker (个人); "常见原因"
/// offers the common reasons of the kind. "保 存" saves through saveJcRecord and closes; a
/// refusal is shown and the dialog stays open. Closing otherwise changes nothing.
class TJcMForm : public QDialog
{
    Q_OBJECT

public:
    /// `db` holds the register and the code lists; `cadreSource` the units and persons.
    TJcMForm(Database &db, Database &cadreSource, const JcRecord &record, QWidget *parent = nullptr);

    /// The record as the fields hold it (the date stays null when its text is not a date).
    JcRecord collect() const;
    /// Puts a chosen recipient into the box (what the pickers call).
    void setRecipient(const QString &name, int id);
    /// Opens the picker of the current recipient type.
    void chooseRecipient();
    void save();
    /// The id of the saved record (0 while nothing was saved).
    int savedId() const { return m_record.id; }

    QComboBox *kindBox() const { return m_kind; }
    QRadioButton *teamButton() const { return m_team; }
    QRadioButton *personButton() const { return m_person; }
    QLineEdit *recipientEdit() const { return m_recipient; }
    QComboBox *categoryBox(bool punishment) const;
    QComboBox *punishmentNameBox() const { return m_punishmentName; }
    QLineEdit *rewardNameEdit() const { return m_rewardName; }
    QLineEdit *authorityEdit(bool punishment) const;
    QComboBox *levelBox() const { return m_level; }
    QLineEdit *dateEdit(bool punishment) const;
    QPlainTextEdit *reasonEdit(bool punishment) const;
    QPlainTextEdit *explanationEdit(bool punishment) const;
    QPushButton *reasonButton() const { return m_reasonButton; }
    QPushButton *saveButton() const { return m_save; }

    /// Message runner; tests replace it.
    std::function<void(const QString &)> inform;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct PageFields
    {
        QComboBox *category = nullptr;
        QLineEdit *authority = nullptr;
        QLineEdit *date = nullptr;
        QPlainTextEdit *reason = nullptr;
        QPlainTextEdit *explanation = nullptr;
    };
    QWidget *buildRewardPage();
    QWidget *buildPunishmentPage();
    void addCommonFields(PageFields &fields, QFormLayout *form);
    void showRecord(const JcRecord &record);
    bool isPunishment() const;
    const PageFields &currentFields() const;
    void kindChanged();
    void recipientTypeChanged();
    void refillPunishmentNames();
    void offerReasons();

    Database &m_db;
    Database &m_cadreSource;
    JcRecord m_record;
    QComboBox *m_kind;
    QRadioButton *m_team;
    QRadioButton *m_person;
    QButtonGroup *m_recipientType;
    QLineEdit *m_recipient;
    QStackedWidget *m_pages;
    PageFields m_rewardFields;
    PageFields m_punishmentFields;
    QLineEdit *m_rewardName = nullptr;
    QComboBox *m_level = nullptr;
    QComboBox *m_punishmentName = nullptr;
    QPushButton *m_reasonButton;
    QPushButton *m_save;
    int m_cid = 0;
};

} // namespace quorvel
