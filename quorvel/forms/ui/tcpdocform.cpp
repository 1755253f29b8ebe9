/*
 * Builds the print-template dialog: a read-only template path chosen through a file dialog, four
 * tick boxes for the parts to output, and seven rows of three spin boxes giving the table, row and
 * column where each part starts. The constructor loads the stored setting for the form id and
 * shows it. setting() starts from that loaded copy and overwrites only what the boxes hold, so
 * stored fields the dialog does not show keep their values. save() passes the setting, the path
 * text and whether a path was chosen to saveCpDocSetting, and accept closes only when that
 * succeeds.
 */
#include "tcpdocform.h"

#include "core/ui/messages.h"
#include "database/ui/changemessages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace quorvel {

namespace {
// Cell order is 0 unit name, 1-4 the four raters, 5 evaluatees, 6 indicators; kCellPart maps each
// cell to its tick box, so all four rater rows follow box 1.
const char *const kCellLabels[] = {"单位名称：", "填表人1：",  "填表人2：", "填表人3：",
                                   "填表人4：",  "测评对象：", "考核指标："};
// Which tick box enables each cell.
const int kCellPart[] = {0, 1, 1, 1, 1, 2, 3};
} // namespace

TCpDocForm::TCpDocForm(Database &db, int formId, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_formId(formId)
    , m_path(new QLineEdit)
    , m_dxDire(new QComboBox)
    , m_xmDire(new QComboBox)
{
    setWindowTitle(QStringLiteral("测评表套打选项"));
    auto *layout = new QVBoxLayout(this);
    for (const QString &note : {QStringLiteral("请先根据使用的测评表生成套打模板，并在本页加载模板并设置输出内容。"),
                                QStringLiteral("如果使用的是机读卡，在机读卡上已印刷的部分请不要再选择输出。")}) {
        auto *label = new QLabel(note);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(new QLabel(QStringLiteral("模板文件：")));
    m_path->setReadOnly(true);
    pathRow->addWidget(m_path, 1);
    auto *browseButton = new QPushButton(QStringLiteral("浏览"));
    pathRow->addWidget(browseButton);
    layout->addLayout(pathRow);

    auto *partsRow = new QHBoxLayout;
    partsRow->addWidget(new QLabel(QStringLiteral("动态输出：")));
    const QString partNames[] = {QStringLiteral("单位名称"), QStringLiteral("填表人类别"), QStringLiteral("测评对象"),
                                 QStringLiteral("考核指标")};
    for (int i = 0; i < 4; ++i) {
        m_parts[i] = new QCheckBox(partNames[i]);
        partsRow->addWidget(m_parts[i]);
        // Any tick change re-evaluates every row, not just the rows of that box.
        connect(m_parts[i], &QCheckBox::toggled, this, &TCpDocForm::enableCells);
    }
    partsRow->addStretch();
    layout->addLayout(partsRow);

    auto *positions = new QGroupBox(QStringLiteral("输出位置："));
    auto *grid = new QGridLayout(positions);
    for (int cell = 0; cell < kCells; ++cell) {
        grid->addWidget(new QLabel(QString::fromUtf8(kCellLabels[cell])), cell, 0);
        for (int part = 0; part < 3; ++part) {
            auto *box = new QSpinBox;
            // setValue clamps into 1-99, so a stored position of 0 is shown as 1 and saved as 1 if
            // the dialog is accepted.
            box->setRange(1, 99);
            m_cells[cell][part] = box;
            grid->addWidget(box, cell, part + 1);
        }
    }
    // Direction boxes are kept for the stored values; printing derives the direction itself.
    for (QComboBox *direction : {m_dxDire, m_xmDire}) {
        direction->addItems({QStringLiteral("横向输出"), QStringLiteral("纵向输出")});
        // Hidden but still read by setting(), so the stored direction is written back unchanged
        // unless changed here.
        direction->hide();
    }
    auto *note = new QLabel(QStringLiteral("输出位置如“测评对象：3-1-2”指Word模板中从第3个表格，第1行第2列开始输出。"));
    note->setWordWrap(true);
    grid->addWidget(note, kCells, 0, 1, 4);
    layout->addWidget(positions);

    auto *buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &TCpDocForm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(browseButton, &QPushButton::clicked, this, &TCpDocForm::browse);
    layout->addWidget(buttons);

    // Kept in m_loaded so setting() can start from it and preserve fields that have no widget.
    m_loaded = loadCpDocSetting(db, formId);
    m_path->setText(m_loaded.fName);
    for (int i = 0; i < 4; ++i)
        m_parts[i]->setChecked(m_loaded.outSel & (1 << i));
    showCell(0, m_loaded.dwPos);
    for (int i = 0; i < 4; ++i)
        showCell(1 + i, m_loaded.tbrPos[i]);
    showCell(5, m_loaded.dxPos);
    showCell(6, m_loaded.xmPos);
    // The clamp keeps an out-of-range stored direction on a valid index, 0 or 1.
    m_dxDire->setCurrentIndex(std::clamp(m_loaded.dxDire, 0, 1));
    m_xmDire->setCurrentIndex(std::clamp(m_loaded.xmDire, 0, 1));
    // Called directly because setChecked emits toggled only on a change; a box left unchecked by
    // outSel would otherwise leave its rows enabled.
    enableCells();
}

void TCpDocForm::choosePath(const QString &path)
{
    m_path->setText(path);
    // m_browsed tells saveCpDocSetting that the path was newly chosen rather than the one loaded.
    m_browsed = true;
}

CpDocSetting TCpDocForm::setting() const
{
    CpDocSetting setting = m_loaded;
    setting.outSel = 0;
    for (int i = 0; i < 4; ++i)
        setting.outSel |= m_parts[i]->isChecked() ? (1 << i) : 0;
    setting.dwPos = cellAt(0);
    for (int i = 0; i < 4; ++i)
        setting.tbrPos[i] = cellAt(1 + i);
    setting.dxPos = cellAt(5);
    setting.xmPos = cellAt(6);
    setting.dxDire = m_dxDire->currentIndex();
    setting.xmDire = m_xmDire->currentIndex();
    return setting;
}

Outcome TCpDocForm::save()
{
    return saveCpDocSetting(m_db, m_formId, setting(), m_path->text(), m_browsed);
}

void TCpDocForm::accept()
{
    if (runShowingMessages(this, [this] { return save(); }).ok)
        QDialog::accept();
}

void TCpDocForm::browse()
{
    const QString path = QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("Word 文档 (*.docx)"));
    // A cancelled file dialog returns an empty path, which leaves both the shown path and
    // m_browsed as they were.
    if (!path.isEmpty())
        choosePath(path);
}

void TCpDocForm::enableCells()
{
    for (int cell = 0; cell < kCells; ++cell) {
        const bool on = m_parts[kCellPart[cell]]->isChecked();
        for (QSpinBox *box : m_cells[cell])
            box->setEnabled(on);
    }
}

void TCpDocForm::showCell(int cell, const CellPos &pos)
{
    // Box order table, row, column matches the note's "3-1-2" reading.
    m_cells[cell][0]->setValue(pos.table);
    m_cells[cell][1]->setValue(pos.row);
    m_cells[cell][2]->setValue(pos.column);
}

CellPos TCpDocForm::cellAt(int cell) const
{
    return {m_cells[cell][0]->value(), m_cells[cell][1]->value(), m_cells[cell][2]->value()};
}

} // namespace quorvel
