/*
 * A modal dialog that collects a ballot data file and its import options, and checks them before
 * it closes. The path field is read-only: a mouse press on it goes through the event filter to
 * chooseFile(), which opens the system file picker. options() gathers the current widget states
 * into a BallotImportOptions. The overridden accept() passes the path and those options to
 * BallotImport::check and keeps the dialog open with a message when they are refused. ask() builds
 * the dialog on the stack, runs it and copies the results out only on acceptance.
 */
#include "treadjdkform.h"

#include "core/ui/messages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace quorvel {

using namespace Qt::StringLiterals;

// The widgets are created here without a parent and become children of the dialog once the layouts
// below place them.
TReadJdkForm::TReadJdkForm(QWidget *parent)
    : QDialog(parent)
    , m_path(new QLineEdit)
    , m_maxRows(new QSpinBox)
    , m_category(new QComboBox)
    , m_skipInvalid(new QRadioButton(u"做为无效票"_s))
    , m_keepInvalid(new QRadioButton(u"作为有效票"_s))
    , m_append(new QRadioButton(u"从最后一页增量导入"_s))
    , m_replace(new QRadioButton(u"清空并覆盖现有数据"_s))
    , m_categoryColumn(new QCheckBox(u"文件中包含填表人类别项"_s))
{
    setWindowTitle(u"机读卡读入"_s);
    m_path->setReadOnly(true);
    // The event filter turns a click on the read-only field into the file dialog; see
    // eventFilter().
    m_path->installEventFilter(this);
    m_maxRows->setRange(1, 1000000);
    m_maxRows->setValue(999);
    m_category->addItems({u"从文件读取"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s});
    // With index -1 no type is shown, so options().category stays -1 until the user picks one.
    // Index 0 is "从文件读取" and indices 1 to 4 are the numbered types.
    m_category->setCurrentIndex(-1);
    m_keepInvalid->setChecked(true);
    m_append->setChecked(true);
    // The button group makes the two invalid-ballot buttons exclusive of each other. The append
    // and replace pair get the same effect from sharing the mode group box.
    auto *invalidGroup = new QButtonGroup(this);
    invalidGroup->addButton(m_skipInvalid);
    invalidGroup->addButton(m_keepInvalid);

    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    form->addRow(u"选择文件："_s, m_path);
    auto *rows = new QHBoxLayout;
    rows->addWidget(m_maxRows);
    rows->addWidget(new QLabel(u"行"_s));
    rows->addStretch();
    form->addRow(u"Excel导入时最大读取"_s, rows);
    form->addRow(u"填表人类型："_s, m_category);
    auto *invalid = new QHBoxLayout;
    invalid->addWidget(m_skipInvalid);
    invalid->addWidget(m_keepInvalid);
    invalid->addStretch();
    form->addRow(u"填表人类型未选时："_s, invalid);
    layout->addLayout(form);
    auto *mode = new QGroupBox(u"读入方式"_s);
    auto *modeLayout = new QHBoxLayout(mode);
    modeLayout->addWidget(m_append);
    modeLayout->addWidget(m_replace);
    layout->addWidget(mode);
    layout->addWidget(m_categoryColumn);
    auto *note = new QLabel(u"注意：机读卡数据文件可以由读卡器产生，也可以在其他主机中使用本软件导出。"_s);
    note->setWordWrap(true);
    layout->addWidget(note);
    auto *buttons = new QDialogButtonBox;
    buttons->addButton(u"确定"_s, QDialogButtonBox::AcceptRole);
    buttons->addButton(u"取消"_s, QDialogButtonBox::RejectRole);
    // The accepted signal goes to the overridden accept(), so the check runs before the dialog can
    // close.
    connect(buttons, &QDialogButtonBox::accepted, this, &TReadJdkForm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TReadJdkForm::reject);
    layout->addWidget(buttons);
    resize(480, 300);
}

bool TReadJdkForm::ask(QWidget *parent, QString *path, BallotImportOptions *options)
{
    // The form lives on the stack, so nothing is left behind once ask() returns.
    TReadJdkForm form(parent);
    if (!path->isEmpty())
        form.setFilePath(*path);
    if (form.exec() != QDialog::Accepted)
        return false;
    *path = form.filePath();
    *options = form.options();
    return true;
}

QString TReadJdkForm::filePath() const
{
    return m_path->text();
}

void TReadJdkForm::setFilePath(const QString &path)
{
    m_path->setText(path);
}

BallotImportOptions TReadJdkForm::options() const
{
    BallotImportOptions options;
    options.category = m_category->currentIndex();
    // Only the skip button is read: the value is true unless "做为无效票" is checked.
    options.invalidAsValid = !m_skipInvalid->isChecked();
    options.replace = m_replace->isChecked();
    options.maxRows = m_maxRows->value();
    options.categoryColumn = m_categoryColumn->isChecked();
    return options;
}

void TReadJdkForm::chooseFile()
{
    // The picker returns an empty string when cancelled. The old path is then kept rather than
    // cleared.
    const QString path =
        QFileDialog::getOpenFileName(this, u"选择文件"_s, QString(), u"文本文件或Excel文件 (*.txt *.xls *.xlsx)"_s);
    if (!path.isEmpty())
        m_path->setText(path);
}

void TReadJdkForm::accept()
{
    // On refusal the message is shown and the dialog stays open, so the user can correct the
    // choice.
    const Outcome checked = BallotImport::check(filePath(), options());
    if (!checked) {
        showInfo(this, checked.message);
        return;
    }
    QDialog::accept();
}

bool TReadJdkForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_path && event->type() == QEvent::MouseButtonPress) {
        chooseFile();
        // Returning true consumes the press, so the line edit never handles it and no text cursor
        // is placed.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace quorvel
