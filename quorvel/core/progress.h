#pragma once

#include <QString>

namespace quorvel {

/// Progress of a long operation: a caption, a maximum and steps. The wait window is one
/// implementation, the command line's progress line another; logic takes a reference and
/// never knows which.
class Progress
{
public:
    virtual ~Progress() = default;
    virtual void start(const QString &caption, int maximum) = 0;
    virtual void step(int by = 1) = 0;
    virtual void finish() = 0;
};

/// Progress that goes nowhere, for callers that do not show any.
class NullProgress : public Progress
{
public:
    void start(const QString &, int) override {}
    void step(int) override {}
    void finish() override {}
};

/// Finishes a progress however the scope that started it ends (a return or an exception), so
/// that a wait window never stays up after a failure.
struct FinishProgress
{
    Progress &progress;
    ~FinishProgress() { progress.finish(); }
};

} // namespace quorvel
