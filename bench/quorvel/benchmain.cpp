#include <QCoreApplication>

#include <benchmark/benchmark.h>

// Qt SQL loads its drivers through the application object, so every benchmark program of the
// assessment program starts one.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
