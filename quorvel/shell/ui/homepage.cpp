/*
 * Draws the start page: a title, a row of large buttons taken from buttonCaptions() and a
 * right-aligned unit label, with an optional picture stretched over the whole widget behind them.
 * Each button reports its own caption through buttonChosen.
 */
#include "homepage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel {

HomePage::HomePage(QWidget *parent)
    : QWidget(parent)
    , m_unit(new QLabel(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->addStretch(2);
    auto *title = new QLabel(QStringLiteral("Quorvel系统"), this);
    QFont font = title->font();
    font.setPointSize(font.pointSize() + 18);
    font.setBold(true);
    title->setFont(font);
    layout->addWidget(title, 0, Qt::AlignCenter);
    layout->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (const QString &caption : buttonCaptions()) {
        auto *b = new QPushButton(caption, this);
        // The caption doubles as the object name, so a button can be found by its text.
        b->setObjectName(caption);
        b->setMinimumSize(120, 80);
        QFont bf = b->font();
        bf.setPointSize(bf.pointSize() + 3);
        b->setFont(bf);
        connect(b, &QPushButton::clicked, this, [this, caption] { emit buttonChosen(caption); });
        buttons->addWidget(b);
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->addStretch(2);
    m_unit->setCursor(Qt::PointingHandCursor);
    layout->addWidget(m_unit, 0, Qt::AlignRight);
}

QStringList HomePage::buttonCaptions()
{
    return {QStringLiteral("民主测评"), QStringLiteral("民主推荐"), QStringLiteral("考核对象管理"),
            QStringLiteral("测评表设计"), QStringLiteral("问卷调查")};
}

void HomePage::setPicture(const QString &path)
{
    // A path that cannot be loaded gives a null pixmap, and then no picture is drawn.
    m_picture = QPixmap(path);
    update();
}

void HomePage::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    // The picture is scaled to the whole widget rectangle, ignoring its aspect ratio.
    painter.drawPixmap(rect(), m_picture);
}

} // namespace quorvel
