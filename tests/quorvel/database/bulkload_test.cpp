/*
 * Runs the BulkInsert and scanRows helpers on every available database engine, each test on a
 * fresh scratch database holding a four-column table named bulk. BulkInsert takes the values of a
 * row cell by cell with add or addNull and closes the row with endRow. finish sends what remains,
 * all inside a Transaction that the caller commits or abandons. rows() reads the table back as
 * text lines for comparison. The tests cover awkward texts across many rows, a refused row, an
 * abandoned load, and reading numbers, texts and nulls through scanRows.
 */
#include "database/dberror.h"
#include "database/helpers/bulkinsert.h"
#include "database/helpers/rowscan.h"
#include "testdatabase.h"

#include <gtest/gtest.h>

using namespace quorvel;
using quorvel::test::ScratchDatabase;

namespace {

class BulkLoadTest : public ::testing::TestWithParam<DbEngine>
{
protected:
    // SetUp runs before every test, so each test starts from a newly made database with an empty
    // bulk table. k is not null so that a row can be made to fail.
    void SetUp() override
    {
        m_scratch = std::make_unique<ScratchDatabase>(GetParam());
        db().execute(QStringLiteral("create table bulk (id integer primary key, n integer, t varchar(50), "
                                    "k integer not null)"));
    }
    Database &db() { return m_scratch->db(); }

    // The table as "n|t|k" lines in id order, NULL shown as "-".
    QStringList rows()
    {
        QStringList lines;
        QSqlQuery q = db().query(QStringLiteral("select n, t, k from bulk order by id"));
        while (q.next()) {
            QStringList cells;
            for (int c = 0; c < 3; ++c)
                cells << (q.isNull(c) ? QStringLiteral("-") : q.value(c).toString());
            lines << cells.join(u'|');
        }
        return lines;
    }

    std::unique_ptr<ScratchDatabase> m_scratch;
};

// The order of the add calls in each row follows this column order: id, n, t, k.
const QStringList kColumns{QStringLiteral("id"), QStringLiteral("n"), QStringLiteral("t"), QStringLiteral("k")};

} // namespace

// Texts holding the characters a server's copy format escapes, non-ASCII texts in turn and after
// ASCII letters, empty and null texts, NULL numbers, and enough rows for several batches and a
// short last one.
TEST_P(BulkLoadTest, RowsArriveAsGivenThroughEveryBatch)
{
    const QStringList texts{QStringLiteral("A"),
                            QStringLiteral("tab\there"),
                            QStringLiteral("line\nbreak\r\n"),
                            QStringLiteral("back\\slash \\N"),
                            QStringLiteral("张三'\"O'Neil"),
                            QStringLiteral("一处"),
                            QStringLiteral("二处"),
                            QStringLiteral("AB一处"),
                            QString(),
                            QStringLiteral("")};
    QStringList expected;
    {
        Transaction tx(db());
        BulkInsert load(db(), QStringLiteral("bulk"), kColumns);
        // The texts cycle by i % 10, and every tenth row has a NULL n. For example, row 10 takes
        // text "A", so its expected line is "-|A|-10". Both the null and the empty QString expect
        // an empty cell, not "-", so both must be stored as empty text.
        for (int i = 1; i <= 1000; ++i) {
            const QString &text = texts.at(i % texts.size());
            load.add(i);
            if (i % 10 == 0)
                load.addNull();
            else
                load.add(i * 3);
            load.add(text).add(-i);
            load.endRow();
            expected << QStringLiteral("%1|%2|%3")
                            .arg(i % 10 == 0 ? QStringLiteral("-") : QString::number(i * 3), text, QString::number(-i));
        }
        EXPECT_EQ(load.rowCount(), 1000);
        load.finish();
        tx.commit();
    }
    EXPECT_EQ(rows(), expected);
}

// A row the table refuses fails the load with the database's message; the caller's rollback
// keeps nothing, and the connection serves the next statement and the next load.
TEST_P(BulkLoadTest, ARefusedRowKeepsNothingAndTheConnectionGoesOn)
{
    {
        Transaction tx(db());
        // This row comes from a plain statement in the same transaction, and it must vanish as
        // well, so the rollback has to cover everything, not only the rows of the load.
        db().execute(QStringLiteral("insert into bulk (id, n, t, k) values (1, 1, 'kept?', 1)"));
        BulkInsert load(db(), QStringLiteral("bulk"), kColumns);
        EXPECT_THROW(
            {
                for (int i = 2; i <= 300; ++i) {
                    load.add(i).add(i).add(QStringLiteral("x"));
                    // Row 150 puts a NULL into the not-null k column. The DbError may surface from
                    // an endRow or from finish, so both sit inside the EXPECT_THROW block.
                    if (i == 150)
                        load.addNull(); // k is not null
                    else
                        load.add(i);
                    load.endRow();
                }
                load.finish();
            },
            DbError);
    }
    // The transaction went out of scope without commit, so nothing is left behind.
    EXPECT_TRUE(rows().isEmpty());

    // Abandoned half way (the caller gave up): the rollback still finds the connection ready.
    {
        Transaction tx(db());
        BulkInsert load(db(), QStringLiteral("bulk"), kColumns);
        // 20,000 rows are added and then neither finished nor committed: load is destroyed first,
        // then tx, while the load is still open.
        for (int i = 1; i <= 20000; ++i) {
            load.add(i).add(i).add(QStringLiteral("abandoned")).add(i);
            load.endRow();
        }
    }
    EXPECT_TRUE(rows().isEmpty());

    // A third load on the same connection must work normally and leave exactly its one row.
    Transaction tx(db());
    BulkInsert load(db(), QStringLiteral("bulk"), kColumns);
    load.add(7).add(8).add(QStringLiteral("after")).add(9);
    load.endRow();
    load.finish();
    tx.commit();
    EXPECT_EQ(rows(), QStringList{QStringLiteral("8|after|9")});
}

TEST_P(BulkLoadTest, ScannedRowsGiveNumbersTextsAndNulls)
{
    db().execute(QStringLiteral("insert into bulk (id, n, t, k) values (1, 5, '张三', 1), (2, null, null, 2), "
                                "(3, -7, '', 3)"));
    QStringList seen;
    // The ? is bound to 1, so all three rows qualify. For row 2, integer gives 0 on a NULL and
    // text gives an empty string, so the line reads "null:0|null:|2". Row 3's '' must come back as
    // empty text, not as NULL.
    scanRows(db(), QStringLiteral("select n, t, k from bulk where k>=? order by id"), {1},
             [&seen](const ScannedRow &row) {
                 seen << QStringLiteral("%1%2|%3%4|%5")
                             .arg(row.isNull(0) ? QStringLiteral("null:") : QString())
                             .arg(row.integer(0))
                             .arg(row.isNull(1) ? QStringLiteral("null:") : QString())
                             .arg(row.text(1))
                             .arg(row.integer(2));
             });
    EXPECT_EQ(seen,
              (QStringList{QStringLiteral("5|张三|1"), QStringLiteral("null:0|null:|2"), QStringLiteral("-7||3")}));
    // A statement that the database rejects makes scanRows throw DbError.
    EXPECT_THROW(scanRows(db(), QStringLiteral("select nothing from nowhere"), {}, [](const ScannedRow &) {}), DbError);
}

// One instance per engine that availableEngines reports, each named with engineName.
INSTANTIATE_TEST_SUITE_P(Engines, BulkLoadTest, ::testing::ValuesIn(quorvel::test::availableEngines()),
                         quorvel::test::engineName);
