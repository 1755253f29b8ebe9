#include "core/pinyin.h"
#include "benchdatabase.h"
#include "database/database.h"
#include "cadres/cadrelist.h"
#include "cadres/personsearch.h"

#include <QDate>

#include <benchmark/benchmark.h>

#include <memory>

using namespace quorvel;

namespace {

// A database file with `persons` cadres whose names are made of common surnames and given
// names; the first `placed` of them are placed in unit 1.
struct CadreDatabase
{
    bench::BenchDatabase data;
    Database *db = nullptr;

    CadreDatabase(int persons, int placed)
    {
        if (!data.ok())
            qFatal("cannot open the benchmark database: %s", qPrintable(data.error()));
        db = &data.db();
        const QString surnames = QStringLiteral("王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗");
        const QString given = QStringLiteral("伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀霞平刚桂英华建国");
        Transaction tx(*db);
        constexpr int kRows = 400;
        for (int first = 0; first < persons; first += kRows) {
            QString sql = QStringLiteral("insert into tb_cadre (xm,py,classid,csny,xrz) values ");
            QVariantList params;
            for (int i = first; i < qMin(persons, first + kRows); ++i) {
                QString name = surnames.at(i % surnames.size());
                name += given.at((i / surnames.size()) % given.size());
                if (i % 3)
                    name += given.at((i / 7) % given.size());
                sql += (i == first ? QStringLiteral("(?,?,0,?,?)") : QStringLiteral(",(?,?,0,?,?)"));
                params << name << PinyinInitials(name, true) << QDate(1950 + i % 50, 1 + i % 12, 1 + i % 28)
                       << QStringLiteral("科员");
            }
            db->execute(sql, params);
        }
        db->execute(QStringLiteral(
            "insert into tb_department (name,parentID,dwOrder,dwlevel,dwIndex) values ('unit',0,1,0,'001')"));
        db->execute(QStringLiteral("insert into tb_cadre_node (ZwCadreID,dwID,zwOrder) select CadreID,1,CadreID from "
                                   "tb_cadre where CadreID<=?"),
                    {placed});
        tx.commit();
    }
};

} // namespace

// The cadre page opening a unit of 5,000 persons: the person list with every column and the age.
static void BM_OpenUnitPersonList5000(benchmark::State &state)
{
    static CadreDatabase data(5000, 5000);
    for (auto _ : state) {
        const auto rows = readUnitPersons(*data.db, 1);
        if (rows.size() != 5000)
            state.SkipWithError("unexpected row count");
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_OpenUnitPersonList5000)->Unit(benchmark::kMillisecond);

// The same unit among 100,000 persons: the list must not grow with the persons outside it.
static void BM_OpenUnitPersonList5000Of100000(benchmark::State &state)
{
    static CadreDatabase data(100000, 5000);
    for (auto _ : state) {
        const auto rows = readUnitPersons(*data.db, 1);
        if (rows.size() != 5000)
            state.SkipWithError("unexpected row count");
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_OpenUnitPersonList5000Of100000)->Unit(benchmark::kMillisecond);

static CadreDatabase &largeDatabase()
{
    static CadreDatabase data(100000, 0);
    return data;
}

// The picker's name search over 100,000 persons: pinyin initials and two Chinese characters.
static void BM_NameSearch100000Pinyin(benchmark::State &state)
{
    CadreDatabase &data = largeDatabase();
    for (auto _ : state)
        benchmark::DoNotOptimize(PersonSearch::byName(*data.db, 0, QStringLiteral("zw")));
}
BENCHMARK(BM_NameSearch100000Pinyin)->Unit(benchmark::kMillisecond);

static void BM_NameSearch100000TwoCharacters(benchmark::State &state)
{
    CadreDatabase &data = largeDatabase();
    for (auto _ : state)
        benchmark::DoNotOptimize(PersonSearch::byName(*data.db, 0, QStringLiteral("张伟")));
}
BENCHMARK(BM_NameSearch100000TwoCharacters)->Unit(benchmark::kMillisecond);
