#pragma once

#include "cadres/cadresaverules.h"

#include <QMap>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;

namespace quorvel {

/// The cadre window's page "基本信息": one person's edits, code lists and photo. It shows the
/// values `readShownPerson` gives and collects them as the save rules take them.
class CadrePersonPage : public QWidget
{
    Q_OBJECT

public:
    explicit CadrePersonPage(QWidget *parent = nullptr);

    /// The columns the page shows, for `readShownPerson`.
    QStringList columns() const;
    void clear();
    void showPerson(const CadreFields &fields);
    CadreFields collect() const;

    QByteArray photo() const { return m_photo; }
    void setPhoto(const QByteArray &photo);
    QString personName() const;

    QLineEdit *edit(const QString &column) const { return m_edits.value(column); }
    QComboBox *combo(const QString &column) const { return m_combos.value(column); }
    QLineEdit *acquiredTimeEdit() const { return m_zyzcTime; }
    QLabel *ageLabel() const { return m_age; }
    /// The state chosen on the page (0 在职, 1 离退, 2 调出).
    int state() const;

signals:
    void birthChanged(const QString &csnyStr);
    void photoClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    static void showCodeValue(QComboBox *combo, const QString &value);

    QMap<QString, QLineEdit *> m_edits;
    QMap<QString, QComboBox *> m_combos;
    QLineEdit *m_zyzcTime = nullptr;
    QLabel *m_age = nullptr;
    QLabel *m_photoLabel = nullptr;
    QByteArray m_photo;
};

} // namespace quorvel
