/*
 * Runs the add-event and add-evaluatees command-line commands through CliDatabase on each
 * available engine, and checks what they write and their exit status. The fixture's members depend
 * on one another in declaration order: base opens the database, db refers to it, and the two forms
 * and the folder are created from them. Names files are written into the fixture's folder and
 * passed by path. A refusal exits with 1 and writes nothing, while a bad argument list exits with
 * 2.
 */
#include "core/gbk.h"
#include "database/database.h"
#include "clidatabase.h"
#include "eventfixture.h"
#include "database/schema/schemacreator.h"
#include "evaluation/cpevent.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::test;

class EventCommandsTest : public ::testing::TestWithParam<DbEngine>
{
protected:
    CliDatabase base{GetParam()};
    Database &db = base.db();
    // Member initialisers run in declaration order, so base and db must stay declared before these
    // forms.
    int cadreForm = addForm(db, QStringLiteral("干部表"), 1, 10);
    int teamForm = addForm(db, QStringLiteral("班子表"), 11, 6);
    QString folder = base.folder();

    QString writeFile(const QString &name, const QByteArray &bytes) { return base.write(name, bytes); }

    CliResult run(const QStringList &arguments) { return base.run(arguments); }

    int eventCount() { return db.scalar(QStringLiteral("select count(*) from tb_cp")).toInt(); }
};

TEST_P(EventCommandsTest, AddEventSplitsTwelveNamesOverTwoSheets)
{
    db.execute(QStringLiteral("insert into tb_department (name, parentID, dwIndex) values (?, 0, '001')"),
               {QStringLiteral("组织部")});
    const int unit = db.scalar(QStringLiteral("select max(ID) from tb_department")).toInt();
    // A UTF-8 byte order mark, 11 names and a blank last line give 12 evaluatees. With ten places
    // per sheet, the 12th lands on sheet 2.
    const QString names =
        writeFile(QStringLiteral("names.txt"), "\xEF\xBB\xBF" + numberedNames(11).join(u'\n').toUtf8() + "\n\n");
    const CliResult result =
        run({QStringLiteral("add-event"), QStringLiteral("--form"), QString::number(cadreForm),
             QStringLiteral("--kind"), QStringLiteral("干部测评"), QStringLiteral("--name"), QStringLiteral("年度考核"),
             QStringLiteral("--date"), QStringLiteral("2010-06-15"), QStringLiteral("--unit"), QString::number(unit),
             QStringLiteral("--issued"), QStringLiteral("50"), QStringLiteral("--received"), QStringLiteral("48"),
             QStringLiteral("--evaluatees"), names});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    const int id = result.out.toInt();
    const CpEvent event = *loadEvent(db, id);
    EXPECT_EQ(event.cpmc, QStringLiteral("年度考核"));
    EXPECT_EQ(event.khDate, QDate(2010, 6, 15));
    EXPECT_EQ(event.dw, QStringLiteral("组织部"));
    EXPECT_EQ(event.OutP, 50);
    EXPECT_EQ(event.UnValidP, 48);
    EXPECT_EQ(event.cpbId, cadreForm);
    // 12 evaluatees at ten per sheet give two sheets.
    EXPECT_EQ(event.tbrlbs, 2);
    const std::vector<Evaluatee> list = loadEvaluatees(db, id);
    ASSERT_EQ(list.size(), 12u); // the empty last line is an evaluatee without a name
    EXPECT_EQ(list[11].name, QString());
    EXPECT_EQ(list[11].pageNo, 2);
    // Six rows per evaluatee: 12 × 6 = 72.
    EXPECT_EQ(rowsOfEvent(db, QStringLiteral("tb_CPS"), id), 72);
    // One row per sheet.
    EXPECT_EQ(rowsOfEvent(db, QStringLiteral("tb_cpby"), id), 2);

    // GBK names appended: the ballots go, the new names fill the second sheet.
    db.execute(QStringLiteral("insert into tb_CPInput (CPID, ord, abcd) values (?, 1, 'A')"), {id});
    // GBK text with Windows line ends. The command is expected to read it correctly.
    const QString more = writeFile(QStringLiteral("more.txt"), toGbk(QStringLiteral("王五\r\n赵六")));
    const CliResult added = run({QStringLiteral("add-evaluatees"), QStringLiteral("--event"), QString::number(id),
                                 QStringLiteral("--evaluatees"), more});
    ASSERT_EQ(added.status, 0) << added.err.toStdString();
    const std::vector<Evaluatee> after = loadEvaluatees(db, id);
    ASSERT_EQ(after.size(), 14u);
    EXPECT_EQ(after[13].name, QStringLiteral("赵六"));
    // Sheet 2 held two evaluatees, so the two new ones fill it up to four and stay on page 2.
    EXPECT_EQ(after[13].pageNo, 2);
    EXPECT_EQ(rowsOfEvent(db, QStringLiteral("tb_CPInput"), id), 0);
    // 14 evaluatees × 6 = 84 rows.
    EXPECT_EQ(rowsOfEvent(db, QStringLiteral("tb_CPS"), id), 84);
}

TEST_P(EventCommandsTest, RefusalsExitWithOneAndWriteNothing)
{
    const QString names = writeFile(QStringLiteral("names.txt"), "甲\n乙\n");
    const QString missing = QDir(folder).filePath(QStringLiteral("missing.txt"));
    auto addEvent = [&](int form, const QString &kind, const QString &file) {
        return run({QStringLiteral("add-event"), QStringLiteral("--form"), QString::number(form),
                    QStringLiteral("--kind"), kind, QStringLiteral("--name"), QStringLiteral("x"),
                    QStringLiteral("--evaluatees"), file});
    };
    // Form 9999 does not exist.
    EXPECT_EQ(addEvent(9999, QStringLiteral("干部测评"), names).status, 1);
    // The team form does not match the cadre kind. Besides exiting with 1, the command explains
    // why on stderr.
    const CliResult otherKind = addEvent(teamForm, QStringLiteral("干部测评"), names);
    EXPECT_EQ(otherKind.status, 1);
    EXPECT_FALSE(otherKind.err.isEmpty());
    EXPECT_EQ(addEvent(cadreForm, QStringLiteral("干部测评"), missing).status, 1);
    // None of the refused runs created an event.
    EXPECT_EQ(eventCount(), 0);
    // An unknown kind and an option without its value are argument errors, which exit with 2
    // rather than 1.
    EXPECT_EQ(addEvent(cadreForm, QStringLiteral("其他"), names).status, 2);
    EXPECT_EQ(run({QStringLiteral("add-event"), QStringLiteral("--form")}).status, 2);

    // Event 77 does not exist.
    EXPECT_EQ(run({QStringLiteral("add-evaluatees"), QStringLiteral("--event"), QStringLiteral("77"),
                   QStringLiteral("--evaluatees"), names})
                  .status,
              1);
    const CliResult ok = addEvent(cadreForm, QStringLiteral("干部测评"), names);
    ASSERT_EQ(ok.status, 0) << ok.err.toStdString();
    EXPECT_EQ(run({QStringLiteral("add-evaluatees"), QStringLiteral("--event"), ok.out, QStringLiteral("--evaluatees"),
                   missing})
                  .status,
              1);
    // The refused append left the saved list as it was.
    EXPECT_EQ(evaluateeCount(db, ok.out.toInt()), 2);
}

INSTANTIATE_TEST_SUITE_P(Engines, EventCommandsTest, ::testing::ValuesIn(availableEngines()), engineName);
