/*
 * Runs the stenvo command line in-process, with string streams taking the place of the console,
 * and keeps its exit status and both outputs as byte strings; qs turns a filesystem path into a
 * QString through UTF-16, so non-ASCII names pass unchanged.
 */
#pragma once

#include "stenvocli.h"

#include <QStringList>

#include <filesystem>
#include <sstream>
#include <string>

// Runs a stenvo-cli command in-process and keeps what it printed.
struct CliRun
{
    int status = -1;
    std::string out;
    std::string err;
};

inline CliRun runCli(const QStringList &arguments)
{
    std::ostringstream out, err;
    CliRun run;
    run.status = stenvo::cli::runStenvoCli(arguments, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

inline QString qs(const std::filesystem::path &path)
{
    return QString::fromStdU16String(path.u16string());
}
