#include "placeholderpage.h"

#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace quorvel {

QWidget *placeholderPage(const QStringList &buttons, const QString &note, QWidget *parent)
{
    auto *page = new QWidget(parent);
    auto *layout = new QVBoxLayout(page);
    // Zero margins let the tool bar sit flush with the edges of the page stack.
    layout->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QToolBar(page);
    for (const QString &caption : buttons) {
        // An empty caption stands for a separator, as in the Evaluation and Rewards lists.
        if (caption.isEmpty()) {
            bar->addSeparator();
        } else if (caption == u"删除…") {
            auto *button = new QToolButton(bar);
            button->setText(QStringLiteral("删除"));
            button->setPopupMode(QToolButton::InstantPopup);
            auto *menu = new QMenu(button);
            menu->addAction(QStringLiteral("删除本调查"))->setEnabled(false);
            menu->addAction(QStringLiteral("删除本调查数据"))->setEnabled(false);
            button->setMenu(menu);
            button->setEnabled(false);
            bar->addWidget(button);
        } else {
            bar->addAction(caption)->setEnabled(false);
        }
    }
    layout->addWidget(bar);
    // Without a note this one stretch keeps the tool bar at the top. With a note, the second
    // stretch below the label centres the note vertically in the remaining space.
    layout->addStretch();
    if (!note.isEmpty()) {
        auto *label = new QLabel(note, page);
        label->setObjectName(QStringLiteral("placeholderNote"));
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setStyleSheet(QStringLiteral("color: #555; font-size: 14pt"));
        layout->addWidget(label);
        layout->addStretch();
    }
    return page;
}

QWidget *initialPage(MainPage key, QWidget *parent)
{
    struct Placeholder
    {
        MainPage key;
        QStringList buttons;
        QString note; // what the page will hold, for pages whose work is not in this version yet
    };
    // Targets has neither buttons nor note, so it gets an empty tool bar only. Home is not in the
    // table.
    const QList<Placeholder> placeholders{
        {MainPage::Targets, {}, {}},
        {MainPage::Forms,
         {QStringLiteral("添加"), QStringLiteral("删除"), QStringLiteral("修改"), QStringLiteral("套打设置")},
         {}},
        {MainPage::Evaluation,
         {QStringLiteral("添加"), QStringLiteral("删除"), QString(), QStringLiteral("详细信息")},
         QStringLiteral(
             "民主测评：测评项目、测评对象、选票录入与统计、测评结果。\n本版本尚未提供，将在后续版本中开放。")},
        {MainPage::Questionnaire,
         {QStringLiteral("新建问卷"), QStringLiteral("启用扫描仪识别"), QStringLiteral("数据导入"),
          QStringLiteral("条件筛选"), QStringLiteral("关闭筛选"), QStringLiteral("导出Excel"), QStringLiteral("删除…")},
         QStringLiteral("问卷调查：问卷设计、答卷导入、条件筛选与统计结果。\n本版本尚未提供，将在后续版本中开放。")},
        {MainPage::Recommendation,
         {QStringLiteral("添加"), QStringLiteral("删除"), QStringLiteral("详细")},
         QStringLiteral(
             "民主推荐：推荐设置、推荐票录入、整理与统计、推荐结果。\n本版本尚未提供，将在后续版本中开放。")},
        {MainPage::Rewards,
         {QStringLiteral("添加"), QStringLiteral("删除"), QString(), QStringLiteral("查看详细")},
         QStringLiteral("奖惩信息管理：奖励与惩处记录的登记、查询和导出。\n本版本尚未提供，将在后续版本中开放。")},
    };
    // A structured binding unpacks each entry, and the first entry whose key matches wins.
    for (const auto &[page, buttons, note] : placeholders) {
        if (page == key) {
            QWidget *widget = placeholderPage(buttons, note, parent);
            widget->setObjectName(pageKey(key));
            return widget;
        }
    }
    // Reached for Home or any key missing from the table. The caller gets no page.
    return nullptr;
}

} // namespace quorvel
