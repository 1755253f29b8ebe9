#pragma once

#include "core/progress.h"

#include <QWidget>

class QLabel;
class QProgressBar;

namespace quorvel {

/// The shared wait window: borderless, always on top, centred on the screen, one bold caption
/// line over a progress bar. Long operations start it with a caption and a maximum, step it,
/// and finish it; finishing resets the bar.
class TMesBarForm
    : public QWidget
    , public Progress
{
    Q_OBJECT

public:
    explicit TMesBarForm(QWidget *parent = nullptr);

    /// The one instance of the run, created at start-up.
    static TMesBarForm *instance();
    /// The wait window of the run, or a progress that shows nothing where no program made one
    /// (tests, windows opened on their own).
    static Progress &progressOrNone();

    void setCaption(const QString &caption);
    QString caption() const;
    int value() const;
    int maximum() const;

    void start(const QString &caption, int maximum) override;
    void step(int by = 1) override;
    void finish() override;

private:
    QLabel *m_caption;
    QProgressBar *m_bar;
};

} // namespace quorvel
