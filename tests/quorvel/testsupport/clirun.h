#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace quorvel::test {

/// What a run of quorvel-cli gave: its exit status (-1 when it crashed or did not end), and
/// its standard output and error as text without the surrounding white space.
struct CliResult
{
    int status = -1;
    QString out;
    QString err;
};

/// Runs the quorvel-cli the test target names in QUORVEL_CLI_PATH.
inline CliResult runCli(const QStringList &arguments, int timeoutMs = 120000)
{
    QProcess process;
    process.start(QStringLiteral(QUORVEL_CLI_PATH), arguments);
    process.waitForFinished(timeoutMs);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()).trimmed(),
            QString::fromUtf8(process.readAllStandardError()).trimmed()};
}

} // namespace quorvel::test
