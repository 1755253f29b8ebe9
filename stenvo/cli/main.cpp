/*
 * Creates the Qt application, installs Chinese translations, and runs the CLI on the arguments
 * after the program name.
 */
#include "stenvocli.h"

#include "qttranslations.h"

#include <QCoreApplication>

#include <iostream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    stenvo::installQtChineseTranslations(app);
    return stenvo::cli::runStenvoCli(QCoreApplication::arguments().mid(1), std::cout, std::cerr);
}
