/*
 * Reads the request's pictures by running the external tool on batches of sheetsPerRun sheets,
 * with one QProcess at a time. start() checks the request, resets the results and makes a
 * temporary work folder. runNext() launches a run whose output files are numbered by run.
 * runEnded() reads that run's review, appends its sheets, emits progressed and starts the next
 * run; finished(true) is emitted once no sheets are left. Every failure and every cancel goes
 * through fail(), which drops the process and emits finished(false); a non-null m_process is what
 * isRunning() reports.
 */
#include "recognitionjob.h"

#include "recognitiontool.h"

#include <QDir>
#include <QFileInfo>

namespace quorvel {

using namespace Qt::StringLiterals;

RecognitionJob::RecognitionJob(QObject *parent)
    : QObject(parent)
{
}

RecognitionJob::~RecognitionJob()
{
    if (m_process) {
        // Disconnecting first keeps runEnded from being called on a job that is being destroyed.
        m_process->disconnect(this);
        m_process->kill();
        m_process->waitForFinished(3000);
    }
}

int RecognitionJob::sheetCount() const
{
    const int pictures = int(m_request.pictures.size());
    // Two-sided pictures pair into sheets: for example, 10 pictures make 5 sheets.
    return m_request.twoSided ? pictures / 2 : pictures;
}

bool RecognitionJob::isRunning() const
{
    return m_process != nullptr;
}

bool RecognitionJob::start(const Request &request)
{
    if (isRunning())
        return false;
    // The results are reset before the checks, so a refused request leaves no sheets from an
    // earlier job, and errorString() gives the reason for the refusal.
    m_request = request;
    m_sheets.clear();
    m_run = 0;
    m_nextSheet = 0;
    m_cancelled = false;
    m_error.clear();
    if (request.toolPath.isEmpty()) {
        m_error = RecognitionTool::missingMessage();
        return false;
    }
    if (!QFileInfo(request.templatePath).isFile()) {
        m_error = u"模板文件不存在：%1"_s.arg(QDir::toNativeSeparators(request.templatePath));
        return false;
    }
    if (request.pictures.isEmpty()) {
        m_error = u"没有选择答题卡图片。"_s;
        return false;
    }
    if (request.twoSided && request.pictures.size() % 2 != 0) {
        m_error = u"双面答题卡的图片应按A面、B面成对排列，现在的图片数是单数。"_s;
        return false;
    }
    // Each start makes a new folder; replacing the unique_ptr removes the previous job's folder
    // along with its crops.
    m_work = std::make_unique<QTemporaryDir>();
    if (!m_work->isValid()) {
        m_error = u"无法建立临时文件夹：%1"_s.arg(m_work->errorString());
        return false;
    }
    // The value is raised to 1 so that every run takes at least one sheet and m_nextSheet moves
    // forward.
    if (m_request.sheetsPerRun < 1)
        m_request.sheetsPerRun = 1;
    runNext();
    return true;
}

void RecognitionJob::cancel()
{
    if (!m_process)
        return;
    m_cancelled = true;
    // Killing the process makes it finish, and runEnded then sees m_cancelled and reports the
    // cancel.
    m_process->kill(); // runEnded follows
}

void RecognitionJob::runNext()
{
    const int total = sheetCount();
    if (m_nextSheet >= total) {
        emit finished(true);
        return;
    }
    // For example, 20 sheets with sheetsPerRun 8 give runs of 8, 8 and 4 sheets.
    const int count = std::min(m_request.sheetsPerRun, total - m_nextSheet);
    m_runSheets = count;
    const int perSheet = m_request.twoSided ? 2 : 1;
    // For example, two-sided with m_nextSheet 8 and count 4 takes pictures 16 to 23.
    const QStringList pictures = m_request.pictures.mid(m_nextSheet * perSheet, count * perSheet);
    const QDir work(m_work->path());
    // The run number goes up before use, so each run's files have their own names in the work
    // folder: lines-1.txt, review-1.json, crops-1 and so on.
    const QString run = QString::number(++m_run);
    const QStringList args = RecognitionTool::arguments(
        m_request.templatePath, pictures, m_request.twoSided, work.filePath(u"lines-"_s + run + u".txt"_s),
        work.filePath(u"review-"_s + run + u".json"_s), work.filePath(u"crops-"_s + run), m_request.jobs,
        m_request.ballots);
    m_process = new QProcess(this);
    connect(m_process, &QProcess::finished, this, &RecognitionJob::runEnded);
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // Only a failed start is handled here; a crash or a kill arrives through finished and
        // runEnded.
        if (error == QProcess::FailedToStart)
            fail(RecognitionTool::missingMessage() + u"\n"_s + m_process->errorString());
    });
    m_process->start(m_request.toolPath, args);
}

void RecognitionJob::fail(const QString &message)
{
    if (m_process) {
        m_process->disconnect(this);
        m_process->deleteLater();
        m_process = nullptr;
    }
    m_error = message;
    emit finished(false);
}

void RecognitionJob::runEnded(int exitCode, QProcess::ExitStatus status)
{
    // Standard error is read first, while the process still exists, because fail() schedules it
    // for deletion.
    const QString stderrText = QString::fromUtf8(m_process->readAllStandardError()).trimmed();
    if (m_cancelled) {
        fail(u"识别已取消。"_s);
        return;
    }
    // 0: every sheet read; 1: some sheets could not be read, the review says which. Anything
    // else (a usage error, a crash) stops the job with the tool's own message.
    const QDir work(m_work->path());
    const QString run = QString::number(m_run);
    const QString reviewPath = work.filePath(u"review-"_s + run + u".json"_s);
    // A run that exits normally but leaves no review file is treated as failed too.
    if (status != QProcess::NormalExit || (exitCode != 0 && exitCode != 1) || !QFileInfo::exists(reviewPath)) {
        // -1 stands in the message for a run that crashed or was killed, where Qt gives no
        // meaningful exit code.
        fail(u"答题卡识别程序出错（退出码 %1）。"_s.arg(status == QProcess::NormalExit ? exitCode : -1)
             + (stderrText.isEmpty() ? QString() : u"\n"_s + stderrText));
        return;
    }
    QList<SheetReview> read;
    QString error;
    if (!readSheetReviews(reviewPath, work.filePath(u"crops-"_s + run), &read, &error)) {
        fail(error);
        return;
    }
    // Every sheet given must come back, or the lines would no longer match the pictures.
    if (read.size() != m_runSheets) {
        fail(u"答题卡识别程序给出的结果数（%1）与答卷数（%2）不符。"_s.arg(read.size()).arg(m_runSheets));
        return;
    }
    // Sheets are appended in run order, which follows picture order.
    m_sheets << read;
    m_nextSheet += m_runSheets;
    m_process->deleteLater();
    m_process = nullptr;
    emit progressed(m_nextSheet, sheetCount());
    runNext();
}

} // namespace quorvel
