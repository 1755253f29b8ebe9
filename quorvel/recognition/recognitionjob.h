#pragma once

#include "sheetreview.h"

#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace quorvel {

/// Reads filled answer sheets by running the recognition tool on them, a few sheets per run so
/// that progress can be shown and a cancel takes effect soon. The results (lines, doubtful marks
/// and the cut-outs of their boxes) stay in a work folder of the job until the job goes away.
class RecognitionJob : public QObject
{
    Q_OBJECT

public:
    struct Request
    {
        QString toolPath;
        QString templatePath;
        QStringList pictures; // pairs A, B when two-sided
        bool twoSided = false;
        int sheetsPerRun = 8;
        int jobs = 0;         // parallel sheets within a run; 0 lets the tool choose
        bool ballots = false; // one character per recognition item (ballot positions)
    };

    explicit RecognitionJob(QObject *parent = nullptr);
    ~RecognitionJob() override;

    /// Starts reading; refused (false, errorString()) when the request cannot be run at all.
    bool start(const Request &request);
    /// Stops the running tool; finished(false) follows with wasCancelled() set.
    void cancel();
    bool isRunning() const;
    bool wasCancelled() const { return m_cancelled; }

    int sheetCount() const;
    /// The sheets read so far, in the order of the pictures.
    const QList<SheetReview> &sheets() const { return m_sheets; }
    /// Why the job stopped early (the tool's own message where it gave one).
    QString errorString() const { return m_error; }

signals:
    void progressed(int sheetsDone, int sheetsTotal);
    void finished(bool ok);

private:
    void runNext();
    void runEnded(int exitCode, QProcess::ExitStatus status);
    void fail(const QString &message);

    Request m_request;
    std::unique_ptr<QTemporaryDir> m_work;
    QPointer<QProcess> m_process;
    QList<SheetReview> m_sheets;
    int m_run = 0;
    int m_nextSheet = 0;
    int m_runSheets = 0; // sheets given to the running tool
    bool m_cancelled = false;
    QString m_error;
};

} // namespace quorvel
