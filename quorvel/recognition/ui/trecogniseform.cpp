/*
 * A dialog that takes a template and pictures, reads them with a RecognitionJob, and lists the
 * fields with doubtful marks so the user can correct them before import. startReading() builds the
 * request and starts the job. readingFinished() builds m_fields from the job's sheets, and
 * fillReview() rebuilds the grid from them. reviewEdited() keeps valid edits in m_changes, keyed
 * by sheet and field, and lines() applies them only after a job has completed. chooseTemplate,
 * chooseFolder, chooseFiles and inform are replaceable function members that default to dialogs.
 * m_filling makes cellChanged ignore the dialog's own writes to the grid.
 */
#include "trecogniseform.h"

#include "core/ui/messages.h"
#include "recognition/recognitionjob.h"
#include "recognition/recognitionsettings.h"
#include "recognition/recognitiontool.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

// The column indices of the grid; ColumnCount also sets the number of table columns and the size
// of the default-width array.
enum Column { SheetColumn, FieldColumn, ValueColumn, DoubtColumn, CropColumn, ColumnCount };

// These are sizes in pixels: the height of a cut-out, the icon-width limit of the grid, and the
// widest the doubt column may become.
constexpr int kCropHeight = 56;
constexpr int kCropWidthLimit = 1200;
constexpr int kDoubtColumnWidth = 320;

// The cut-outs of a field's doubtful boxes side by side, each scaled to one height.
QPixmap cropsPicture(const QList<DoubtfulMark> &marks)
{
    QList<QImage> images;
    int width = 0;
    for (const DoubtfulMark &mark : marks) {
        // A crop path that is empty or unreadable gives a null image, and that mark adds no
        // picture.
        QImage image(mark.cropPath);
        if (image.isNull())
            continue;
        image = image.scaledToHeight(kCropHeight, Qt::SmoothTransformation);
        // Pictures are placed 6 pixels apart: for example, widths 40 and 30 make a 76-pixel strip.
        width += image.width() + (images.isEmpty() ? 0 : 6);
        images << image;
    }
    // With no picture loaded, the result is a null pixmap, so the crop cell stays blank.
    if (images.isEmpty())
        return {};
    QPixmap picture(width, kCropHeight);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    int x = 0;
    for (const QImage &image : images) {
        painter.drawImage(x, 0, image);
        x += image.width() + 6;
    }
    return picture;
}

QString doubtText(const QList<DoubtfulMark> &marks)
{
    QStringList parts;
    for (const DoubtfulMark &mark : marks) {
        // The confidence is shown as a rounded percentage: 0.87 appears as 87.
        parts << u"%1：%2（把握 %3%）"_s.arg(mark.value, mark.marked ? u"判为已涂"_s : u"判为未涂"_s)
                     .arg(qRound(mark.confidence * 100));
    }
    return parts.join(u"；"_s);
}

QTableWidgetItem *fixedItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    // Every column except the value column is filled through this helper, so only read results can
    // be edited.
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

} // namespace

TRecogniseForm::TRecogniseForm(QWidget *parent, const QString &toolPath)
    : QDialog(parent)
    , m_toolPath(toolPath)
    , m_job(new RecognitionJob(this))
    , m_template(new QLineEdit)
    , m_pictureCount(new QLabel(u"未选择图片"_s))
    , m_twoSided(new QCheckBox(u"双面答题卡（图片按A面、B面成对排列）"_s))
    , m_start(new QPushButton(u"开始识别"_s))
    , m_cancel(new QPushButton(u"取消识别"_s))
    , m_progress(new QProgressBar)
    , m_summary(new QLabel)
    , m_grid(new QTableWidget(0, ColumnCount))
    , m_import(new QPushButton(u"导入"_s))
{
    setWindowTitle(u"识别答题卡"_s);
    // These are members so that a caller can replace the file dialogs and messages with its own
    // functions.
    chooseTemplate = [this] {
        return QFileDialog::getOpenFileName(this, u"选择答题卡模板"_s, QString(), u"答题卡模板 (*.tpl *.TPL)"_s);
    };
    chooseFolder = [this] { return QFileDialog::getExistingDirectory(this, u"选择扫描图片所在的文件夹"_s); };
    chooseFiles = [this] {
        return QFileDialog::getOpenFileNames(this, u"选择扫描图片或手机照片"_s, QString(),
                                             u"图片 (*.jpg *.jpeg *.tif *.tiff *.bmp *.png *.pcx)"_s);
    };
    inform = [this](const QString &text) { showInfo(this, text); };

    auto *browseTemplate = new QPushButton(u"浏览…"_s);
    auto *folder = new QPushButton(u"选择文件夹…"_s);
    auto *files = new QPushButton(u"选择文件…"_s);
    auto *close = new QPushButton(u"关闭"_s);
    // With auto-default off, pressing Enter in the template box does not trigger reading,
    // importing or closing.
    for (QPushButton *b : {browseTemplate, folder, files, m_start, m_cancel, m_import, close})
        b->setAutoDefault(false);
    m_template->setPlaceholderText(u"答题卡模板文件（.tpl）"_s);

    auto *choices = new QGridLayout;
    choices->addWidget(new QLabel(u"模板："_s), 0, 0);
    choices->addWidget(m_template, 0, 1);
    choices->addWidget(browseTemplate, 0, 2);
    choices->addWidget(new QLabel(u"答题卡："_s), 1, 0);
    auto *pictureButtons = new QHBoxLayout;
    pictureButtons->addWidget(m_pictureCount, 1);
    pictureButtons->addWidget(folder);
    pictureButtons->addWidget(files);
    choices->addLayout(pictureButtons, 1, 1, 1, 2);
    choices->addWidget(m_twoSided, 2, 1, 1, 2);

    auto *run = new QHBoxLayout;
    run->addWidget(m_start);
    run->addWidget(m_progress, 1);
    run->addWidget(m_cancel);

    m_grid->setHorizontalHeaderLabels({u"答卷"_s, u"题目"_s, u"识别结果"_s, u"疑点"_s, u"截图"_s});
    m_grid->verticalHeader()->hide();
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setIconSize(QSize(kCropWidthLimit, kCropHeight));
    m_grid->setWordWrap(true);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->horizontalHeader()->setMinimumSectionSize(48);
    setDefaultColumnWidths();

    auto *note = new QLabel(u"下表列出没有把握的涂点：请对照截图核对“识别结果”，需要时直接修改"
                            u"（“#”表示未涂，“*”表示多涂）。未能识别的答卷不会导入。"_s);
    note->setWordWrap(true);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_import);
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addLayout(run);
    layout->addWidget(m_summary);
    layout->addWidget(note);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);

    connect(browseTemplate, &QPushButton::clicked, this, [this] {
        const QString path = chooseTemplate();
        if (!path.isEmpty())
            setTemplatePath(path);
    });
    connect(folder, &QPushButton::clicked, this, [this] {
        const QString path = chooseFolder();
        if (path.isEmpty())
            return;
        const QStringList found = RecognitionTool::picturesInFolder(path);
        // An empty result still replaces the selection, so a previous choice of pictures does not
        // stay behind silently.
        if (found.isEmpty())
            inform(u"文件夹中没有可识别的图片（JPEG、TIFF、BMP、PNG、PCX）。"_s);
        setPictures(found);
    });
    connect(files, &QPushButton::clicked, this, [this] {
        const QStringList chosen = chooseFiles();
        if (!chosen.isEmpty())
            setPictures(chosen);
    });
    connect(m_start, &QPushButton::clicked, this, &TRecogniseForm::startReading);
    connect(m_cancel, &QPushButton::clicked, m_job, &RecognitionJob::cancel);
    connect(m_import, &QPushButton::clicked, this, &QDialog::accept);
    // Close goes through the overridden reject(), which stops a running job first.
    connect(close, &QPushButton::clicked, this, &TRecogniseForm::reject);
    connect(m_job, &RecognitionJob::progressed, this, [this](int done, int total) {
        m_progress->setMaximum(total);
        m_progress->setValue(done);
    });
    connect(m_job, &RecognitionJob::finished, this, &TRecogniseForm::readingFinished);
    connect(m_grid, &QTableWidget::cellChanged, this, &TRecogniseForm::reviewEdited);
    // The template used last is offered again.
    setTemplatePath(lastRecognitionTemplate());
    updateButtons();
    resize(860, 600);
}

TRecogniseForm::~TRecogniseForm() = default;

void TRecogniseForm::setTemplatePath(const QString &path)
{
    m_template->setText(QDir::toNativeSeparators(path));
}

void TRecogniseForm::setPictures(const QStringList &pictures)
{
    m_pictures = pictures;
    m_pictureCount->setText(pictures.isEmpty() ? u"未选择图片"_s : u"已选择 %1 张图片"_s.arg(pictures.size()));
}

void TRecogniseForm::startReading()
{
    // A tool path given to the constructor is used as it stands; otherwise one is looked up on
    // every start.
    const QString tool = m_toolPath.isEmpty() ? RecognitionTool::locate() : m_toolPath;
    if (tool.isEmpty()) {
        inform(RecognitionTool::missingMessage());
        return;
    }
    RecognitionJob::Request request;
    request.toolPath = tool;
    // The box shows native separators, so they are turned back into Qt's form for the job.
    request.templatePath = QDir::fromNativeSeparators(m_template->text().trimmed());
    request.pictures = m_pictures;
    request.twoSided = m_twoSided->isChecked();
    request.ballots = m_ballots;
    // The old review is cleared before the job starts, so a refused start leaves an empty grid,
    // and lines() stays empty because m_complete is false.
    m_fields.clear();
    m_changes.clear();
    m_complete = false;
    fillReview();
    m_summary->clear();
    if (!m_job->start(request)) {
        inform(m_job->errorString());
        return;
    }
    // The template is remembered only after the job has accepted the request.
    setLastRecognitionTemplate(request.templatePath);
    m_progress->setMaximum(m_job->sheetCount());
    m_progress->setValue(0);
    updateButtons();
}

void TRecogniseForm::readingFinished(bool ok)
{
    // m_complete is true only after every run succeeded, so a failed or cancelled job can never be
    // imported.
    m_complete = ok;
    if (!ok) {
        m_summary->setText(m_job->errorString());
        // A cancel appears only in the summary line; other failures also get a message box.
        if (!m_job->wasCancelled())
            inform(m_job->errorString());
        m_fields.clear();
        fillReview();
        updateButtons();
        return;
    }
    m_fields = reviewFields(m_job->sheets());
    fillReview();
    int unread = 0;
    for (const SheetReview &sheet : m_job->sheets())
        unread += sheet.ok ? 0 : 1;
    // The number to check counts fields, not marks: one field with three doubtful boxes counts
    // once.
    QString summary = u"共 %1 张答卷：已识别 %2 张，未能识别 %3 张；需要核对 %4 处。"_s.arg(m_job->sheets().size())
                          .arg(m_job->sheets().size() - unread)
                          .arg(unread)
                          .arg(m_fields.size());
    if (m_ballots) {
        summary += u"按选票读取：每个识别项占一个位置，%1 个识别项涂了多个点，记为“*”（无效）。"_s.arg(
            itemsWithSeveralMarks(m_job->sheets()));
    }
    m_summary->setText(summary);
    updateButtons();
}

void TRecogniseForm::fillReview()
{
    // Set before the grid is rebuilt, so the cellChanged signals that setItem raises are not taken
    // as user edits.
    m_filling = true;
    m_grid->setRowCount(0);
    int cropWidth = 0;
    const QList<SheetReview> &sheets = m_job->sheets();
    for (const ReviewField &field : m_fields) {
        const int row = m_grid->rowCount();
        m_grid->insertRow(row);
        // field.sheet indexes the full list of sheets, unread ones included, so at() reaches the
        // right sheet.
        m_grid->setItem(row, SheetColumn, fixedItem(QFileInfo(sheets.at(field.sheet).file).fileName()));
        m_grid->setItem(row, FieldColumn,
                        fixedItem(field.outputName.isEmpty()
                                      ? QString::number(field.output)
                                      : u"%1（第%2项）"_s.arg(field.outputName).arg(field.output)));
        // This is the one editable cell of a row, and it starts with the text the tool read.
        m_grid->setItem(row, ValueColumn, new QTableWidgetItem(field.read));
        m_grid->setItem(row, DoubtColumn, fixedItem(doubtText(field.marks)));
        auto *doubt = m_grid->item(row, DoubtColumn);
        doubt->setToolTip(doubt->text());
        auto *crop = fixedItem(QString());
        const QPixmap picture = cropsPicture(field.marks);
        crop->setData(Qt::DecorationRole, picture);
        m_grid->setItem(row, CropColumn, crop);
        cropWidth = std::max(cropWidth, int(picture.width()));
    }
    // Rows for unread sheets come after every field row, so row indices below m_fields.size()
    // still match m_fields.
    for (const SheetReview &sheet : sheets) {
        if (sheet.ok)
            continue;
        const int row = m_grid->rowCount();
        m_grid->insertRow(row);
        m_grid->setItem(row, SheetColumn, fixedItem(QFileInfo(sheet.file).fileName()));
        m_grid->setItem(row, FieldColumn, fixedItem(u"整张答卷"_s));
        m_grid->setItem(row, ValueColumn, fixedItem(u"未能识别"_s));
        m_grid->setItem(row, DoubtColumn, fixedItem(sheet.message));
        m_grid->item(row, DoubtColumn)->setToolTip(sheet.message);
        m_grid->setItem(row, CropColumn, fixedItem(QString()));
    }
    if (m_grid->rowCount() == 0) {
        // Nothing to size by: keep the headers readable.
        setDefaultColumnWidths();
    } else {
        m_grid->resizeColumnsToContents();
        // Long reasons wrap in a column of their own width; the cut-outs are shown whole.
        m_grid->setColumnWidth(DoubtColumn, std::min(m_grid->columnWidth(DoubtColumn), kDoubtColumnWidth));
        // The crop column is at least the widest strip plus 12 pixels, so cut-outs are not
        // clipped.
        m_grid->setColumnWidth(CropColumn, std::max(m_grid->columnWidth(CropColumn), cropWidth + 12));
        m_grid->resizeRowsToContents();
        for (int row = 0; row < m_grid->rowCount(); ++row)
            m_grid->setRowHeight(row, std::max(m_grid->rowHeight(row), kCropHeight + 8));
    }
    m_filling = false;
}

void TRecogniseForm::setDefaultColumnWidths()
{
    const int widths[ColumnCount] = {140, 160, 90, kDoubtColumnWidth, 200};
    for (int column = 0; column < ColumnCount; ++column)
        m_grid->setColumnWidth(column, widths[column]);
}

void TRecogniseForm::reviewEdited(int row, int column)
{
    // Rows at or past m_fields.size() belong to unread sheets and have nothing to change.
    if (m_filling || column != ValueColumn || row >= m_fields.size())
        return;
    const ReviewField &field = m_fields.at(row);
    QTableWidgetItem *item = m_grid->item(row, column);
    const QString text = item->text().trimmed();
    if (!isValidFieldText(text)) {
        inform(u"识别结果不能为空，也不能含有“$”。未涂请填“#”。"_s);
        m_filling = true;
        // The cell gets back the last accepted change, or else the read text; m_filling stops this
        // write from re-entering reviewEdited.
        item->setText(m_changes.value({field.sheet, field.output}, field.read));
        m_filling = false;
        return;
    }
    // Typing the read text back drops the change instead of storing an identical one.
    if (text == field.read)
        m_changes.remove({field.sheet, field.output});
    else
        m_changes.insert({field.sheet, field.output}, text);
}

QStringList TRecogniseForm::lines() const
{
    // The lines stay empty until a job has completed successfully.
    return m_complete ? reviewedLines(m_job->sheets(), m_changes) : QStringList();
}

void TRecogniseForm::updateButtons()
{
    const bool running = m_job->isRunning();
    m_start->setEnabled(!running);
    m_cancel->setEnabled(running);
    // Import is enabled only when at least one sheet gave a line, so a job in which every sheet
    // failed cannot be imported.
    m_import->setEnabled(!running && !lines().isEmpty());
}

void TRecogniseForm::reject()
{
    // cancel() does nothing when no tool is running, so closing an idle dialog just closes it.
    m_job->cancel();
    QDialog::reject();
}

} // namespace quorvel
