#include "mainwindow.h"

#include "document/qt/qttranslations.h"
#include "programfiles.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    // The usage needs no display: answered before the application starts.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (stenvo::helpRequested(arguments)) {
        std::fputs(stenvo::editorUsage().toLocal8Bit().constData(), stdout);
        return 0;
    }
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("tavrelin"));
    QApplication::setApplicationName(QStringLiteral("Stenvo"));
    QApplication::setApplicationVersion(QStringLiteral("1.0"));
    stenvo::installQtChineseTranslations(app);
    stenvo::MainWindow window;
    window.show();
    // A template named on the command line (or double-clicked in a file manager) is opened at start.
    const QString startTemplate = stenvo::templateFromArguments(QApplication::arguments());
    if (!startTemplate.isEmpty())
        window.openFile(startTemplate);
    return app.exec();
}
