#include "stenvocli.h"

#include <QCoreApplication>

#include <iostream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    return stenvo::cli::runStenvoCli(QCoreApplication::arguments().mid(1), std::cout, std::cerr);
}
