/*
 * Lays out the list side of the cadre window: a state drop-down with three entries, a search
 * field, the flat "查找" and "全显" buttons, a person table over a three-column record model, and a
 * count label. The pane only turns button clicks and Return in the search field into signals; its
 * owner reads the widgets through the accessors and fills the model and the count.
 */
#include "cadrelistpane.h"

#include "core/ui/recordtablemodel.h"
#include "core/ui/recordview.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace quorvel {

CadreListPane::CadreListPane(QWidget *parent)
    : QWidget(parent)
    , m_state(new QComboBox(this))
    , m_search(new QLineEdit(this))
    , m_list(new QTableView(this))
    , m_model(new RecordTableModel({{QStringLiteral("xm"), QStringLiteral("姓 名")},
                                    {QStringLiteral("xb"), QStringLiteral("性 别")},
                                    {QStringLiteral("csnyStr"), QStringLiteral("出生年月")}},
                                   this))
    , m_count(new QLabel(this))
{
    auto *layout = new QVBoxLayout(this);
    // Zero margins let the pane sit flush against the widgets around it.
    layout->setContentsMargins(0, 0, 0, 0);
    m_state->addItems({QStringLiteral("在职干部库"), QStringLiteral("离退干部库"), QStringLiteral("调出干部库")});
    layout->addWidget(m_state);
    m_search->setPlaceholderText(QStringLiteral("输入名称或拼音首字母"));
    layout->addWidget(m_search);
    auto *links = new QHBoxLayout;
    auto *findButton = new QPushButton(QStringLiteral("查找"), this);
    auto *allButton = new QPushButton(QStringLiteral("全显"), this);
    for (QPushButton *b : {findButton, allButton}) {
        b->setFlat(true);
        // Without autoDefault, neither button becomes the default button when the pane sits inside
        // a dialog.
        b->setAutoDefault(false);
        links->addWidget(b);
    }
    layout->addLayout(links);
    m_list->setModel(m_model);
    setUpRecordView(m_list);
    layout->addWidget(m_list);
    layout->addWidget(m_count);
    connect(findButton, &QPushButton::clicked, this, &CadreListPane::searchRequested);
    connect(allButton, &QPushButton::clicked, this, &CadreListPane::showAllRequested);
    // Return in the search field acts the same as "查找".
    connect(m_search, &QLineEdit::returnPressed, this, &CadreListPane::searchRequested);
}

} // namespace quorvel
