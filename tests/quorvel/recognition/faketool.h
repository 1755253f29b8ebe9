#pragma once

#include "recognition/recognitionjob.h"

#include <QDir>
#include <QEventLoop>
#include <QTimer>
#include <QFile>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

namespace quorvel::test {

/// A stand-in for the recognition tool, for tests of the code that runs it: a shell script that
/// answers by the pictures' names. "bad…" cannot be read; "doubt…" reads "A$#$C" with a
/// doubtful box of field 2 (value "B") and its cut-out; "slow…" takes ten seconds;
/// "usage…" ends as a usage error; "lost…" is left out of the review; "multi…" reads "*$B$C"
/// with one item of several marks; any other picture reads "A$B$C". The arguments of the last
/// run are kept in args.txt beside the tool.
class FakeRecognitionTool
{
public:
    FakeRecognitionTool()
    {
        QImage crop(24, 16, QImage::Format_Grayscale8);
        crop.fill(200);
        crop.save(m_dir.filePath(QStringLiteral("crop.png")));
        const QString path = m_dir.filePath(QStringLiteral("stenvo-cli"));
        QFile script(path);
        script.open(QIODevice::WriteOnly);
        script.write(R"SH(#!/bin/sh
[ "$1" = recognise ] || exit 2
echo "$@" > "$(dirname "$0")/args.txt"
shift; shift
pics=""; out=""; review=""; crops=""
while [ $# -gt 0 ]; do
  case "$1" in
    --out) out=$2; shift 2;;
    --review) review=$2; shift 2;;
    --crops) crops=$2; shift 2;;
    --jobs) shift 2;;
    --two-sided|--ballots) shift;;
    *) pics="$pics $1"; shift;;
  esac
done
[ -n "$crops" ] && mkdir -p "$crops"
first=1; n=0; status=0
printf '{"template":"t","sheets":[' > "$review"
: > "$out"
for p in $pics; do
  n=$((n+1))
  name=$(basename "$p")
  case "$name" in lost*) continue;; esac
  [ $first = 1 ] || printf ',' >> "$review"
  first=0
  case "$name" in
    usage*) echo "recognise: unknown option" >&2; exit 2;;
    slow*) sleep 10;;
  esac
  case "$name" in
    bad*) status=1
      printf '{"file":"%s","ok":false,"reason":"frame","message":"没有找到表格边框"}' "$p" >> "$review"
      echo "" >> "$out";;
    doubt*)
      cp "$(dirname "$0")/crop.png" "$crops/sheet$n-o2.png"
      printf '{"file":"%s","ok":true,"line":"A$#$C","notes":[],"doubtful":[{"output":2,"outputName":"第2题","item":1,"point":2,"side":"A","value":"B","marked":false,"inkRatio":0.2,"blankInkRatio":0.1,"confidence":0.3,"crop":"sheet%d-o2.png"}]}' "$p" $n >> "$review"
      echo 'A$#$C' >> "$out";;
    multi*)
      printf '{"file":"%s","ok":true,"line":"*$B$C","itemsWithSeveralMarks":1,"notes":[],"doubtful":[]}' "$p" >> "$review"
      echo '*$B$C' >> "$out";;
    *)
      printf '{"file":"%s","ok":true,"line":"A$B$C","notes":[],"doubtful":[]}' "$p" >> "$review"
      echo 'A$B$C' >> "$out";;
  esac
done
printf ']}' >> "$review"
exit $status
)SH");
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
        m_path = path;
        QFile(m_dir.filePath(QStringLiteral("sheet.tpl"))).open(QIODevice::WriteOnly);
    }

    QString path() const { return m_path; }
    QString templatePath() const { return m_dir.filePath(QStringLiteral("sheet.tpl")); }
    /// The arguments the tool was last run with, after "recognise", joined by blanks.
    QString lastArguments() const
    {
        QFile file(m_dir.filePath(QStringLiteral("args.txt")));
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll()).trimmed();
    }
    /// A picture path of that name (the file need not exist for the fake tool).
    QString picture(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

/// Records what a job reports, and waits for its end.
class JobWatch
{
public:
    explicit JobWatch(RecognitionJob &job)
        : m_job(job)
    {
        QObject::connect(&job, &RecognitionJob::finished, &m_context, [this](bool ok) { results << ok; });
        QObject::connect(&job, &RecognitionJob::progressed, &m_context, [this](int done, int total) {
            progress << std::pair{done, total};
        });
    }
    /// Waits until the job has finished once more than `before` times; false on time-out.
    bool waitForEnd(int timeoutMs = 30000, qsizetype before = 0)
    {
        if (results.size() > before)
            return true;
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&m_job, &RecognitionJob::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        timer.start(timeoutMs);
        while (results.size() <= before && timer.isActive())
            loop.exec();
        return results.size() > before;
    }

    QList<bool> results;
    QList<std::pair<int, int>> progress;

private:
    RecognitionJob &m_job;
    QObject m_context; // ends the connections with the watch
};

} // namespace quorvel::test
