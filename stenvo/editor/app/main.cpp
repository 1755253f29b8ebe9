#include "mainwindow.h"

#include "document/qt/qttranslations.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("tavrelin"));
    QApplication::setApplicationName(QStringLiteral("Stenvo"));
    QApplication::setApplicationVersion(QStringLiteral("1.0"));
    stenvo::installQtChineseTranslations(app);
    stenvo::MainWindow window;
    window.show();
    // A template named on the command line is opened at start.
    const QStringList args = QApplication::arguments();
    if (args.size() > 1)
        window.openFile(args.at(1));
    return app.exec();
}
