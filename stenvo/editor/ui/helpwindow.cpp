/*
 * Shows local help pages in a top-level text-browser window. openHelpPage first tries the supplied
 * opener and falls back to this window only when the opener returns false.
 */
#include "helpwindow.h"

#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace stenvo {

HelpWindow::HelpWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_browser(new QTextBrowser(this))
{
    setWindowTitle(QStringLiteral("Stenvo 帮助"));
    m_browser->setOpenExternalLinks(true);
    // After each page load the window takes the HTML document title, and it keeps the default
    // title for a page without one.
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
        setWindowTitle(m_browser->documentTitle().isEmpty() ? QStringLiteral("Stenvo 帮助")
                                                            : m_browser->documentTitle());
    });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    resize(640, 480);
}

void HelpWindow::showPage(const QString &path)
{
    m_browser->setSource(QUrl::fromLocalFile(path));
    show();
    raise();
    activateWindow();
}

void openHelpPage(const QString &path, const std::function<bool(const QUrl &)> &openUrl, HelpWindow &fallback)
{
    if (!openUrl(QUrl::fromLocalFile(path)))
        fallback.showPage(path);
}

} // namespace stenvo
