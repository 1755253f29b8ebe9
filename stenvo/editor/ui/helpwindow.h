#pragma once

#include <QWidget>

#include <functional>

class QTextBrowser;
class QUrl;

namespace stenvo {

// The help pages inside the program, for a desktop without a browser to open them.
class HelpWindow : public QWidget
{
    Q_OBJECT

public:
    explicit HelpWindow(QWidget *parent = nullptr);

    // Shows the page at `path` and brings the window to the front.
    void showPage(const QString &path);
    QTextBrowser *browser() const { return m_browser; }

private:
    QTextBrowser *m_browser;
};

// Opens a help page with the desktop's viewer through `openUrl`; when none opens it, shows it
// in `fallback`.
void openHelpPage(const QString &path, const std::function<bool(const QUrl &)> &openUrl, HelpWindow &fallback);

} // namespace stenvo
