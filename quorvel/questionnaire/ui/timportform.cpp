/*
 * Builds the scanner-data import dialog and turns its fields into an AnswerImport::Request. The
 * file field is read-only and watched by the dialog's own event filter, so a press on it runs
 * chooseFile and writes back any non-empty path. The OK handler accepts only once that field holds
 * text. request() then reads the group name, the path and the multi-choice radio state as they
 * stand when it is called.
 */
#include "timportform.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quorvel {

TImportForm::TImportForm(QWidget *parent)
    : QDialog(parent)
    , m_group(new QLineEdit)
    , m_file(new QLineEdit)
    , m_blank(new QRadioButton(QStringLiteral("作为空缺，未选")))
    , m_keep(new QRadioButton(QStringLiteral("按前面的作为有效选择")))
    , m_ok(new QPushButton(QStringLiteral("确定")))
{
    setWindowTitle(QStringLiteral("扫描仪分析数据导入"));
    // By default chooseFile opens a file dialog with text and Excel filters; a cancel returns an
    // empty string, which the event filter ignores, so an earlier choice stays.
    chooseFile = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("导入文件"), QString(),
                                            QStringLiteral("Txt (*.txt);;Excel2007 (*.xlsx);;Excel (*.xls)"));
    };
    m_group->setMaxLength(50);
    m_file->setReadOnly(true);
    m_file->setPlaceholderText(QStringLiteral("单击选择文件"));
    m_file->installEventFilter(this);
    // Keep-first is the default; the two radio buttons share one group box, so checking one clears
    // the other.
    m_keep->setChecked(true);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("分组名称"), m_group);
    form->addRow(QStringLiteral("导入文件"), m_file);
    auto *multi = new QGroupBox(QStringLiteral("多选处理"));
    auto *multiLayout = new QVBoxLayout(multi);
    multiLayout->addWidget(m_blank);
    multiLayout->addWidget(m_keep);

    auto *buttons = new QDialogButtonBox;
    buttons->addButton(m_ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    // Accept goes through this check rather than straight to accept(), so the dialog stays open
    // while no file has been chosen.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (!m_file->text().isEmpty())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(multi);
    layout->addWidget(buttons);
    resize(460, 220);
}

bool TImportForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_file && event->type() == QEvent::MouseButtonPress) {
        const QString path = chooseFile();
        if (!path.isEmpty())
            m_file->setText(path);
        // The press is consumed, so the read-only edit does not also handle it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

AnswerImport::Request TImportForm::request(int wjid) const
{
    // Blank is sent only when that radio is checked; in every other case KeepFirst is sent.
    return {wjid, m_file->text(), m_group->text(),
            m_blank->isChecked() ? AnswerFile::MultiChoice::Blank : AnswerFile::MultiChoice::KeepFirst};
}

} // namespace quorvel
