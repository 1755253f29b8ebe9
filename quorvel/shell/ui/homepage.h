#pragma once

#include <QPixmap>
#include <QWidget>

class QLabel;

namespace quorvel {

/// The home page `PageFirst`: the picture "back.jpg" when present, the title "Quorvel系统",
/// the unit-name label and the five large buttons.
class HomePage : public QWidget
{
    Q_OBJECT

public:
    explicit HomePage(QWidget *parent = nullptr);

    void setPicture(const QString &path);
    bool hasPicture() const { return !m_picture.isNull(); }
    QLabel *unitLabel() const { return m_unit; }

    static QStringList buttonCaptions();

signals:
    void buttonChosen(const QString &caption);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
    QLabel *m_unit;
};

} // namespace quorvel
