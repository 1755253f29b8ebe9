/*
 * Stores and reads a form's print-template settings in tb_cpbdoc: the uploaded Word file and the
 * cells where the unit, rater categories, evaluatees and indicators go. Positions are kept as
 * "table-row-column" text that CellPos writes and parses. saveCpDocSetting checks the chosen
 * file's name and content, builds its column list from the outSel part flags, then updates the
 * form's row or inserts one.
 */
#include "cpdocsetting.h"

#include "core/numbers.h"
#include "database/database.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlRecord>

namespace quorvel {

QString CellPos::text() const
{
    // For example, table 1, row 2, column 3 gives "1-2-3".
    return QStringLiteral("%1-%2-%3").arg(table).arg(row).arg(column);
}

// Each of the first three dash-separated parts that parses as an integer replaces the matching
// default, and any other part keeps it. For example, "2-x" with defaults 1-1-1 gives 2-1-1; parts
// past the third are ignored.
CellPos CellPos::parse(const QString &text, const CellPos &defaults)
{
    CellPos cell = defaults;
    const QStringList parts = text.split(u'-');
    int *targets[] = {&cell.table, &cell.row, &cell.column};
    for (int i = 0; i < 3 && i < parts.size(); ++i) {
        bool ok = false;
        const int value = parts[i].trimmed().toInt(&ok);
        if (ok)
            *targets[i] = value;
    }
    return cell;
}

CpDocSetting loadCpDocSetting(const Database &db, int formId)
{
    CpDocSetting setting;
    QSqlQuery q = db.query(QStringLiteral("select * from tb_cpbdoc where cpbid=?"), {formId});
    // With no row, the defaults come back with stored still false.
    if (!q.next())
        return setting;
    const QSqlRecord row = q.record();
    setting.stored = true;
    setting.fName = VarText(row.value(QStringLiteral("fName")));
    // Only whether the blob has bytes is kept; the bytes themselves are read again through
    // cpDocTemplateBytes.
    setting.hasDocument = !row.value(QStringLiteral("Binfile")).toByteArray().isEmpty();
    setting.outSel = VarInt(row.value(QStringLiteral("outSel")));
    setting.dwPos = CellPos::parse(VarText(row.value(QStringLiteral("dwPos"))), setting.dwPos);
    for (int i = 0; i < 4; ++i)
        setting.tbrPos[i] =
            CellPos::parse(VarText(row.value(QStringLiteral("tbrPos%1").arg(i + 1))), setting.tbrPos[i]);
    setting.dxPos = CellPos::parse(VarText(row.value(QStringLiteral("dxPos"))), setting.dxPos);
    setting.xmPos = CellPos::parse(VarText(row.value(QStringLiteral("xmPos"))), setting.xmPos);
    setting.dxDire = VarInt(row.value(QStringLiteral("dxDire")));
    setting.xmDire = VarInt(row.value(QStringLiteral("xmDire")));
    return setting;
}

Outcome saveCpDocSetting(Database &db, int formId, const CpDocSetting &setting, const QString &pathText, bool browsed)
{
    if (pathText.trimmed().isEmpty())
        return Outcome::refused(QStringLiteral("模板文件不存在"));

    QStringList columns;
    QVariantList values;
    // The stored name is read first so that a newly browsed file can be told from the one already
    // saved.
    const QString stored = loadCpDocSetting(db, formId).fName;
    const QFileInfo chosen(pathText);
    // A file is uploaded only when it was browsed, its path differs from the stored name and it is
    // an existing file; the bytes and the name are written together. If the file cannot be opened,
    // neither column is written.
    if (browsed && pathText != stored && chosen.isFile()) {
        if (const Outcome usable = checkTemplateFileName(chosen.fileName()); !usable)
            return usable;
        QFile file(chosen.filePath());
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            // A .docx is a zip archive; anything else renamed to .docx cannot be filled either.
            if (!bytes.startsWith("PK\x03\x04"))
                return Outcome::refused(
                    QStringLiteral("“%1”不是有效的Word文档（.docx），无法作为套打模板。").arg(chosen.fileName()));
            columns << QStringLiteral("Binfile") << QStringLiteral("fName");
            values << bytes << chosen.fileName();
        }
    } else if (!stored.isEmpty() && pathText == stored) {
        // When the path equals the stored name, only that name's suffix is checked again, and no
        // file is read.
        if (const Outcome usable = checkTemplateFileName(stored); !usable)
            return usable;
    }
    // Only the positions of parts selected in outSel are written; an unselected part keeps
    // whatever text is stored.
    const int out = setting.outSel;
    if (out & UnitPart) {
        columns << QStringLiteral("dwPos");
        values << setting.dwPos.text();
    }
    if (out & CategoriesPart) {
        for (int i = 0; i < 4; ++i) {
            columns << QStringLiteral("tbrPos%1").arg(i + 1);
            values << setting.tbrPos[i].text();
        }
    }
    if (out & EvaluateesPart) {
        columns << QStringLiteral("dxPos") << QStringLiteral("dxDire");
        values << setting.dxPos.text() << setting.dxDire;
    }
    if (out & IndicatorsPart) {
        columns << QStringLiteral("xmPos") << QStringLiteral("xmDire");
        values << setting.xmPos.text() << setting.xmDire;
    }
    columns << QStringLiteral("outSel");
    // outSel is masked to the four part flags, so any other bit is dropped before it is stored.
    values << (out & (UnitPart | CategoriesPart | EvaluateesPart | IndicatorsPart));

    Transaction tx(db);
    // The lookup runs inside the transaction. An existing row is updated through its id, and
    // otherwise a new row is tied to formId.
    const QVariant existing = db.scalar(QStringLiteral("select id from tb_cpbdoc where cpbid=?"), {formId});
    if (existing.isValid()) {
        QStringList assignments;
        for (const QString &column : columns)
            assignments << column + QStringLiteral("=?");
        values << existing;
        db.execute(QStringLiteral("update tb_cpbdoc set %1 where id=?").arg(assignments.join(u',')), values);
    } else {
        columns << QStringLiteral("cpbid");
        values << formId;
        db.insert(QStringLiteral("tb_cpbdoc"), columns, values, QStringLiteral("id"));
    }
    tx.commit();
    return Outcome::success();
}

Outcome checkTemplateFileName(const QString &fileName)
{
    // The suffix is compared ignoring case, so "a.DOCX" passes, ".doc" gets its own message and
    // any other suffix gets the general refusal.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == u"docx")
        return Outcome::success();
    if (suffix == u"doc")
        return Outcome::refused(QStringLiteral("模板“%1”是Word 97-2003文档（.doc），无法套打。"
                                               "请先在Word中将它另存为.docx格式，再选择另存的文件。")
                                    .arg(fileName));
    return Outcome::refused(
        QStringLiteral("模板“%1”不是Word文档（.docx），只能选择.docx文件作为套打模板。").arg(fileName));
}

QByteArray cpDocTemplateBytes(const Database &db, int formId)
{
    // This is the template blob that saveCpDocSetting uploads, looked up by the same cpbid key
    // that loadCpDocSetting uses.
    return db.scalar(QStringLiteral("select Binfile from tb_cpbdoc where cpbid=?"), {formId}).toByteArray();
}

} // namespace quorvel
