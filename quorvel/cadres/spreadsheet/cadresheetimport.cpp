/*
 * Imports a spreadsheet row range into tb_cadre inside one transaction. run checks the request,
 * opens the file through SpreadsheetReader, and for each named row merges the mapped cells over
 * the person's stored rule columns before passing them to CadreSaveRules::save. A name map, read
 * once from the serving persons and extended with the persons added during the run, decides
 * between update and insert. After the loop the collected ids are placed in the chosen unit, and
 * the transaction is committed only once every row has been saved.
 */
#include "cadresheetimport.h"

#include "cadres/cadrelist.h"
#include "cadres/cadresaverules.h"
#include "core/monthtext.h"
#include "core/numbers.h"
#include "core/office/spreadsheetreader.h"
#include "core/progress.h"
#include "database/database.h"

#include <QFileInfo>
#include <QHash>
#include <QSqlQuery>

#include <algorithm>

namespace quorvel {

namespace {

// The columns the save rules read besides the imported ones. An updated person keeps his or her
// stored values there, so that deriving the dates and the highest education from a partial
// mapping does not blank what the file does not carry.
const char16_t *const kRuleColumns[] = {u"xm",    u"csnyStr", u"rdsjStr", u"gzsjStr", u"zwjbTimeStr", u"zwjbTimeStr2",
                                        u"qrzxl", u"qrzxxzy", u"zzxl",    u"zzxxzy",  u"classid"};

// The first serving person of each name, read once per import: one query per row made large
// imports into large databases slow.
QHash<QString, int> servingPersonsByName(const Database &db)
{
    // Rows come in CadreID order and a name already seen is not overwritten, so two serving
    // persons of one name map to the lower id.
    QHash<QString, int> persons;
    QSqlQuery q = db.query(QStringLiteral("select CadreID,xm from tb_cadre where classid=0 order by CadreID"));
    while (q.next()) {
        const QString name = q.value(1).toString();
        if (!persons.contains(name))
            persons.insert(name, VarInt(q.value(0)));
    }
    return persons;
}

CadreFields storedRuleFields(const Database &db, int cadreId)
{
    QString columns;
    for (const char16_t *column : kRuleColumns)
        columns += (columns.isEmpty() ? QString() : QStringLiteral(",")) + QString::fromUtf16(column);
    QSqlQuery q =
        db.query(QStringLiteral("select ") + columns + QStringLiteral(" from tb_cadre where CadreID=?"), {cadreId});
    CadreFields fields;
    // An id without a row gives empty fields, so the save then sees only the imported values.
    if (q.next()) {
        int i = 0;
        for (const char16_t *column : kRuleColumns)
            fields.insert(QString::fromUtf16(column), q.value(i++));
    }
    return fields;
}

QString refusedRowMessage(int row, const QString &name, const QString &reason)
{
    return QStringLiteral("第%1行（%2）：%3\n文件中的干部信息均未导入，请改正后重新导入。").arg(row).arg(name, reason);
}

} // namespace

const QList<CadreSheetImport::Field> &CadreSheetImport::fields()
{
    static const QList<Field> table = {
        {QStringLiteral("姓名"), QStringLiteral("xm")},
        {QStringLiteral("性别"), QStringLiteral("xb")},
        {QStringLiteral("出生年月"), QStringLiteral("csnyStr"), true},
        {QStringLiteral("民族"), QStringLiteral("mz")},
        {QStringLiteral("籍贯"), QStringLiteral("jgSheng")},
        {QStringLiteral("出生地"), QStringLiteral("csSheng")},
        {QStringLiteral("政治面貌"), QStringLiteral("zzmm")},
        {QStringLiteral("入党时间"), QStringLiteral("rdsjStr"), true},
        {QStringLiteral("工作时间"), QStringLiteral("gzsjStr"), true},
        {QStringLiteral("现任职务"), QStringLiteral("xrz")},
        {QStringLiteral("专业技术职务"), QStringLiteral("zyjszw")},
        {QStringLiteral("全日制学历"), QStringLiteral("qrzxl")},
        {QStringLiteral("全日制学位"), QStringLiteral("qrzxw")},
        {QStringLiteral("全日制毕业院校"), QStringLiteral("qrzxxzy")},
        {QStringLiteral("在职学历"), QStringLiteral("zzxl")},
        {QStringLiteral("在职学位"), QStringLiteral("zzxw")},
        {QStringLiteral("在职毕业院校"), QStringLiteral("zzxxzy")},
        {QStringLiteral("职务级别"), QStringLiteral("zwjb")},
        {QStringLiteral("任职级时间"), QStringLiteral("zwjbTimeStr"), true},
    };
    return table;
}

int CadreSheetImport::columnNumber(const QString &letter)
{
    // Only one upper-case letter counts: "a", "AA" and "" all give 0, which the request reads as a
    // column not to import.
    if (letter.size() != 1 || letter.at(0) < u'A' || letter.at(0) > u'Z')
        return 0;
    return letter.at(0).unicode() - u'A' + 1;
}

QString CadreSheetImport::columnLetter(int number)
{
    if (number < 1 || number > 26)
        return {};
    return QString(QChar(char16_t(u'A' + number - 1)));
}

Outcome CadreSheetImport::run(Database &db, const Request &request, Progress &progress)
{
    if (request.filePath.isEmpty() || !QFileInfo(request.filePath).isFile())
        return Outcome::refused(QStringLiteral("文件打开失败!"));
    if (request.startRow < 1 || request.endRow < 1)
        return Outcome::refused(QStringLiteral("查找的记录范围不能小于1!"));
    // columns[0] is the name field, the first row of fields().
    const int nameColumn = request.columns.at(0);
    if (nameColumn < 1)
        return Outcome::refused(QStringLiteral("至少需要指定姓名列所在位置."));

    // An endRow before startRow gives a span of 0, and the row loop below then runs no row and
    // imports nothing.
    const int rowSpan = std::max(0, request.endRow - request.startRow);
    FinishProgress finishProgress{progress};
    progress.start(QStringLiteral("正在打开Excel文件..."), rowSpan);
    SpreadsheetReader reader;
    const int lastColumn = *std::max_element(request.columns.cbegin(), request.columns.cend());
    if (!reader.open(request.filePath, request.endRow, lastColumn))
        return Outcome::refused(QStringLiteral("文件打开失败!\n") + reader.errorString());

    progress.start(QStringLiteral("正在导入数据..."), rowSpan);
    // Every refusal below returns before commit(), so the rows saved so far are never committed.
    Transaction transaction(db);
    const QList<Field> &table = fields();
    QList<int> imported; // in file order, repeats included; the placement keeps the first
    QHash<QString, int> servingPersons = servingPersonsByName(db);
    for (int row = request.startRow; row <= request.endRow; ++row) {
        progress.step();
        const QString name = reader.cellText(row, nameColumn).trimmed();
        if (name.isEmpty())
            continue;
        // QHash::value gives 0 for an unknown name, which means a new person; an update starts
        // from the stored rule columns so that unmapped ones keep their values.
        const int existing = servingPersons.value(name);
        CadreFields values = existing ? storedRuleFields(db, existing) : CadreFields();
        values.insert(QStringLiteral("xm"), name);
        // Field 0 is the name, set above; a field mapped to column 0 is skipped, so an update
        // keeps its stored value there and an insert goes without it.
        for (int i = 1; i < FieldCount; ++i) {
            const int column = request.columns.at(i);
            if (column < 1)
                continue;
            QString text = reader.cellText(row, column).trimmed();
            // Only a non-empty cell of a month field goes through MonthTextFromCell; an empty
            // month cell stores empty text like any other field.
            if (table.at(i).monthText && !text.isEmpty()) {
                const QString month = MonthTextFromCell(text);
                // A month that cannot be read must not blank a good stored one.
                if (month.isEmpty())
                    return Outcome::refused(refusedRowMessage(
                        row, name, QStringLiteral("无法识别的%1“%2”。").arg(table.at(i).label, text)));
                text = month;
            }
            // An empty cell stores empty text, not null: a null QString would bind as NULL.
            values.insert(table.at(i).column, text.isNull() ? QStringLiteral("") : text);
        }
        const CadreSaveRules::SaveResult saved = CadreSaveRules::save(db, existing, values);
        if (!saved.outcome)
            return Outcome::refused(refusedRowMessage(row, name, saved.outcome.message));
        // A later row of the same name updates the person this row added.
        if (!existing && VarInt(values.value(QStringLiteral("classid"))) == 0)
            servingPersons.insert(name, saved.cadreId);
        // The success count below is this list's size, so a person named on several rows is
        // counted once for each row.
        imported << saved.cadreId;
    }
    // The reader is closed before the placement and the commit, both of which happen only after
    // every row was saved.
    reader.close();
    // unitId 0 skips placement; otherwise all collected ids go to CadrePlacements::addPersons in
    // one call, in file order.
    if (request.unitId != 0)
        CadrePlacements::addPersons(db, request.unitId, imported);
    transaction.commit();
    return Outcome::success(QStringLiteral("共导入") + QString::number(imported.size())
                            + QStringLiteral("个干部信息!"));
}

} // namespace quorvel
