/*
 * Builds the Excel import dialog: a read-only file field, a grid with one row per import field and
 * a drop-down of column letters beside it, start and end row spins, two range drop-downs that
 * limit which letters the grid offers, and an optional unit to join after the import. request()
 * turns the widgets into a CadreSheetImport::Request. runImport passes that request, with a wait
 * window, to CadreSheetImport::run and shows the outcome's message. The dialog closes with accept
 * only when the outcome is true. The grid's drop-downs stay empty until refillLetters runs, so it
 * must follow their creation.
 */
#include "texcelform.h"

#include "core/office/spreadsheetreader.h"
#include "core/ui/messages.h"
#include "core/ui/tmesbarform.h"
#include "database/ui/databaseerrors.h"
#include "cadres/ui/tselectdwform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>

namespace quorvel {

namespace {

// Offers the letters of columns 1 to 26 and selects `current` by its text.
QComboBox *letterCombo(QWidget *parent, const QString &current)
{
    auto *combo = new QComboBox(parent);
    for (int column = 1; column <= 26; ++column)
        combo->addItem(CadreSheetImport::columnLetter(column));
    combo->setCurrentText(current);
    return combo;
}

// The spin box keeps values in 1..999, so a row outside that range can never be requested.
QSpinBox *rowSpin(QWidget *parent, int value)
{
    auto *spin = new QSpinBox(parent);
    spin->setRange(1, 999);
    spin->setValue(value);
    return spin;
}

} // namespace

TExcelForm::TExcelForm(Database &source, QWidget *parent)
    : QDialog(parent)
    , m_source(source)
    , m_file(new QLineEdit(this))
    , m_grid(new QTableWidget(CadreSheetImport::FieldCount, 2, this))
    , m_startRow(rowSpin(this, 2))
    , m_endRow(rowSpin(this, 100))
    , m_firstColumn(letterCombo(this, QStringLiteral("A")))
    , m_lastColumn(letterCombo(this, QStringLiteral("Z")))
    , m_joinUnit(new QCheckBox(QStringLiteral("导入后加入单位："), this))
    , m_unit(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("Excel批量导入"));

    m_file->setReadOnly(true);
    auto *browseButton = new QPushButton(QStringLiteral("浏览"), this);
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("Excel文件："), this));
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(browseButton);

    m_grid->setHorizontalHeaderLabels({QStringLiteral("属性字段"), QStringLiteral("Excel列位置")});
    m_grid->verticalHeader()->setVisible(false);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    const QList<CadreSheetImport::Field> &fields = CadreSheetImport::fields();
    for (int row = 0; row < CadreSheetImport::FieldCount; ++row) {
        auto *label = new QTableWidgetItem(fields.at(row).label);
        // Only ItemIsEnabled is set, so the field caption can be neither edited nor selected.
        label->setFlags(Qt::ItemIsEnabled);
        m_grid->setItem(row, 0, label);
        // Each combo starts empty and gets its letters from refillLetters below; columnCombo
        // relies on this cell widget being a QComboBox.
        m_grid->setCellWidget(row, 1, new QComboBox(m_grid));
    }
    // Must come after the loop, because it fills the combos created there.
    refillLetters();

    auto *settings = new QGridLayout;
    settings->addWidget(new QLabel(QStringLiteral("开始行："), this), 0, 0);
    settings->addWidget(m_startRow, 0, 1);
    settings->addWidget(new QLabel(QStringLiteral("结束行："), this), 0, 2);
    settings->addWidget(m_endRow, 0, 3);
    settings->addWidget(new QLabel(QStringLiteral("起始列："), this), 1, 0);
    settings->addWidget(m_firstColumn, 1, 1);
    settings->addWidget(new QLabel(QStringLiteral("结束列："), this), 1, 2);
    settings->addWidget(m_lastColumn, 1, 3);

    m_unit->setReadOnly(true);
    // The unit field stays disabled until the check box is ticked (see the toggled connection);
    // the event filter turns a click on it into the unit picker.
    m_unit->setEnabled(false);
    m_unit->installEventFilter(this);
    auto *unitRow = new QHBoxLayout;
    unitRow->addWidget(m_joinUnit);
    unitRow->addWidget(m_unit, 1);

    auto *okButton = new QPushButton(QStringLiteral("确 定"), this);
    auto *cancelButton = new QPushButton(QStringLiteral("取 消"), this);
    okButton->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fileRow);
    layout->addWidget(m_grid, 1);
    layout->addLayout(settings);
    layout->addLayout(unitRow);
    layout->addLayout(buttons);
    resize(420, 640);

    connect(browseButton, &QPushButton::clicked, this, &TExcelForm::browse);
    // A change to either range drop-down rebuilds the letter list of every mapping row.
    connect(m_firstColumn, &QComboBox::currentIndexChanged, this, &TExcelForm::refillLetters);
    connect(m_lastColumn, &QComboBox::currentIndexChanged, this, &TExcelForm::refillLetters);
    connect(m_joinUnit, &QCheckBox::toggled, m_unit, &QWidget::setEnabled);
    connect(okButton, &QPushButton::clicked, this, &TExcelForm::runImport);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

CadreSheetImport::Request TExcelForm::request() const
{
    CadreSheetImport::Request request;
    request.filePath = m_file->text();
    for (int row = 0; row < CadreSheetImport::FieldCount; ++row)
        request.columns.at(row) = CadreSheetImport::columnNumber(columnCombo(row)->currentText());
    request.startRow = m_startRow->value();
    request.endRow = m_endRow->value();
    // An unticked box sends 0, even when a unit was picked earlier.
    request.unitId = m_joinUnit->isChecked() ? m_unitId : 0;
    return request;
}

void TExcelForm::setFilePath(const QString &path)
{
    m_file->setText(path);
}

void TExcelForm::setUnit(int unitId, const QString &name)
{
    m_unitId = unitId;
    m_unit->setText(name);
    m_joinUnit->setChecked(true);
}

QStringList TExcelForm::offeredLetters() const
{
    QStringList letters;
    const QComboBox *combo = columnCombo(0);
    // Starts at 1 to skip the empty entry; row 0 stands for all rows because refillLetters gives
    // every row the same list.
    for (int i = 1; i < combo->count(); ++i)
        letters << combo->itemText(i);
    return letters;
}

QComboBox *TExcelForm::columnCombo(int fieldRow) const
{
    return qobject_cast<QComboBox *>(m_grid->cellWidget(fieldRow, 1));
}

bool TExcelForm::eventFilter(QObject *watched, QEvent *event)
{
    // Clicks count only while the field is enabled; returning true keeps the press from reaching
    // the line edit.
    if (watched == m_unit && event->type() == QEvent::MouseButtonPress && m_unit->isEnabled()) {
        pickUnit();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TExcelForm::browse()
{
    // The dialog starts at the current path; a cancel returns an empty path and leaves the field
    // as it was.
    const QString path = QFileDialog::getOpenFileName(this, QString(), m_file->text(), SpreadsheetReader::openFilter());
    if (!path.isEmpty())
        setFilePath(path);
}

void TExcelForm::refillLetters()
{
    // Each drop-down offers an empty entry and the letters from the first to the last column; a
    // letter already chosen stays when it is still offered.
    const int first = CadreSheetImport::columnNumber(m_firstColumn->currentText());
    const int last = CadreSheetImport::columnNumber(m_lastColumn->currentText());
    QStringList letters{QString()};
    // If the first column lies after the last, or its number is below 1, only the empty entry is
    // offered. Example: first C (3) and last E (5) give "", C, D, E.
    for (int column = first; column >= 1 && column <= last; ++column)
        letters << CadreSheetImport::columnLetter(column);
    for (int row = 0; row < CadreSheetImport::FieldCount; ++row) {
        QComboBox *combo = columnCombo(row);
        const QString chosen = combo->currentText();
        combo->clear();
        combo->addItems(letters);
        // indexOf gives -1 for a letter no longer offered, and max turns that into 0, the empty
        // entry; e.g. B chosen, then range C..E, leaves the row empty.
        combo->setCurrentIndex(std::max(0, int(letters.indexOf(chosen))));
    }
}

void TExcelForm::pickUnit()
{
    // The picker is created once as a child of the dialog and reused on later clicks.
    if (!m_picker)
        m_picker = new TSelectDwForm(m_source, this);
    // The callback goes through setUnit, so a choice also ticks the check box.
    m_picker->popupAt(QCursor::pos(), [this](const QString &name, int id) { setUnit(id, name); });
}

void TExcelForm::runImport()
{
    // Uses the shared wait window when one exists; otherwise a local one lives until this method
    // returns.
    std::unique_ptr<TMesBarForm> ownBar;
    TMesBarForm *bar = TMesBarForm::instance();
    if (!bar) {
        ownBar = std::make_unique<TMesBarForm>();
        bar = ownBar.get();
    }
    Outcome outcome;
    try {
        outcome = CadreSheetImport::run(m_source, request(), *bar);
    } catch (const DbError &error) {
        reportDatabaseError(this, error);
        return;
    }
    showInfo(this, outcome.message);
    // A false outcome leaves the dialog open after its message, so the user can change the
    // settings and try again.
    if (outcome)
        accept();
}

} // namespace quorvel
