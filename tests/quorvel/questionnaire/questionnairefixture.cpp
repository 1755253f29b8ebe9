/*
 * Gives tests a scratch database that already has the program's schema, plus a temporary folder
 * for answer files. Questionnaires are stored through the draft's own save. Text, raw and
 * spreadsheet files are written into the folder, and each writer returns the file's path. The two
 * free functions read a questionnaire back: its question ids in order, and its stored answers with
 * each item id turned into a 1-based question number.
 */
#include "questionnairefixture.h"

#include "core/office/gridexporter.h"
#include "database/schema/schemacreator.h"
#include "questionnaire/questionnairedraft.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>

namespace quorvel::test {

QuestionnaireDatabase::QuestionnaireDatabase(DbEngine engine)
    : m_scratch(engine)
{
    // The schema is created here, so addQuestionnaire can save right after construction.
    createSchema(m_scratch.db());
}

int QuestionnaireDatabase::addQuestionnaire(const QList<int> &optionCounts, int cansel, const QString &name)
{
    QuestionnaireDraft draft;
    draft.name = name;
    draft.questionCount = int(optionCounts.size());
    draft.defaultOptions = 4;
    // The loop below indexes draft.rows up to optionCounts.size() - 1, so prepareRows must have
    // built that many rows before any per-row value is set.
    draft.prepareRows();
    for (qsizetype i = 0; i < optionCounts.size(); ++i) {
        draft.rows[i].xx = optionCounts.at(i);
        draft.rows[i].cansel = cansel;
    }
    int id = 0;
    const Outcome saved = draft.save(db(), &id);
    // EXPECT only records a failure and the method still returns; if save never set the id, the
    // caller gets the 0 from above.
    EXPECT_TRUE(saved.ok) << saved.message.toStdString();
    return id;
}

QString QuestionnaireDatabase::writeBytes(const QString &name, const QByteArray &bytes)
{
    const QString path = QDir(m_files.path()).filePath(name);
    QFile file(path);
    // A failed open is only recorded; the write is still tried and the path is still returned.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

QString QuestionnaireDatabase::writeText(const QString &name, const QString &text)
{
    return writeBytes(name, text.toUtf8());
}

QString QuestionnaireDatabase::writeSheet(const QString &name, const QList<QStringList> &rows)
{
    // The exporter writes its captions as row 1, so the first row goes there.
    GridDescription grid;
    // The widest row sets the column count, and shorter rows are padded with empty cells. For
    // example, rows {"a","b"} and {"x"} give width 2, and the second row becomes {"x",""}.
    int width = 0;
    for (const QStringList &row : rows)
        width = std::max(width, int(row.size()));
    for (int c = 0; c < width; ++c) {
        // value(c) gives an empty caption when the first row is shorter than the widest row.
        const int column = grid.addColumn(rows.isEmpty() ? QString() : rows.first().value(c));
        grid.columns[column].textOnly = true;
    }
    // Starts at 1 because row 0 already became the column captions.
    for (qsizetype r = 1; r < rows.size(); ++r) {
        QStringList cells = rows.at(r);
        while (cells.size() < width)
            cells << QString();
        grid.rows << cells;
    }
    const QString path = QDir(m_files.path()).filePath(name);
    GridExporter exporter;
    EXPECT_TRUE(exporter.write(grid, path)) << exporter.errorString().toStdString();
    return path;
}

QList<int> itemIds(const Database &db, int wjid)
{
    QList<int> ids;
    for (const WjdcItem &item : questionnaireItems(db, wjid))
        ids << item.id;
    return ids;
}

QStringList storedAnswers(const Database &db, int wjid)
{
    const QList<int> ids = itemIds(db, wjid);
    QStringList rows;
    // Ordering by id keeps the answers in the order they were stored.
    QSqlQuery q = db.query(QStringLiteral("select ord,itemId,tts,dw from tb_wjdcP where wjid=? order by id"), {wjid});
    while (q.next())
        rows << QStringLiteral("%1:%2:%3:%4")
                    .arg(q.value(0).toInt())
                    .arg(ids.indexOf(q.value(1).toInt()) + 1)
                    .arg(q.value(2).toString(), q.value(3).toString());
    return rows;
}

} // namespace quorvel::test
