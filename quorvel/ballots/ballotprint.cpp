/*
 * Fills the event form's printing template for one ballot sheet and saves it as a document. It
 * refuses when the template setting or its bytes are missing, then loads the sheet source and the
 * document. Each selected part is written cell by cell through one helper, and the result goes
 * into the given folder under the setting's file name.
 */
#include "ballotprint.h"

#include "ballotsheet.h"
#include "core/office/docxtemplate.h"
#include "evaluation/cpevent.h"
#include "forms/cpdocsetting.h"
#include "forms/sheetsource.h"

#include <QDir>
#include <QFileInfo>

namespace quorvel {

namespace {

using namespace Qt::StringLiterals;

const QString kNoTemplate = u"没有设置套打模板，无法打印！"_s;
const QString kFillFailed = u"操作错误！可能是模版设计或模版填写规则设置不正确."_s;

} // namespace

Outcome fillPrintTemplate(const Database &db, const CpEvent &event, const BallotSheet &sheet, const QString &folder)
{
    const CpDocSetting setting = loadCpDocSetting(db, event.cpbId);
    const QByteArray bytes = cpDocTemplateBytes(db, event.cpbId);
    if (!setting.stored || bytes.isEmpty())
        return Outcome::refused(kNoTemplate);
    const std::optional<SheetSource> source = loadSheetSource(db, event.cpbId);
    DocxTemplate document;
    if (!source || !document.loadData(bytes))
        return Outcome::refused(kFillFailed);

    const int btype = source->form.btype;
    bool ok = true;
    // After one failed cell write, ok stays false and the short-circuit skips every later write,
    // so a single bad cell refuses the whole print.
    const auto put = [&](const CellPos &at, const QString &text) {
        ok = ok && document.setCellText(at.table, at.row, at.column, text);
    };
    if (setting.outSel & UnitPart) {
        // With btype 2 or 3 and exactly one evaluatee, the unit cell gets that evaluatee's name;
        // otherwise it gets the event's unit.
        const bool single = (btype == 2 || btype == 3) && sheet.names.size() == 1;
        put(setting.dwPos, single ? sheet.names.first() : event.dw);
    }
    if (setting.outSel & CategoriesPart)
        for (int i = 0; i < 4; ++i)
            put(setting.tbrPos[i], event.tbrlb[i]);
    // Along the row for evaluatees as columns, down the column otherwise.
    const auto along = [btype](const CellPos &start, int i) {
        // Example: btype 1 with a start at row 2, column 3 puts item 2 at column 5; any other
        // btype puts it at row 4, column 3.
        return btype == 1 ? CellPos{start.table, start.row, start.column + i}
                          : CellPos{start.table, start.row + i, start.column};
    };
    if (setting.outSel & EvaluateesPart)
        for (int i = 0; i < sheet.names.size(); ++i)
            put(along(setting.dxPos, i), sheet.names.at(i));
    if (setting.outSel & IndicatorsPart)
        for (int i = 0; i < int(source->indicators.size()); ++i)
            put(along(setting.xmPos, i), source->indicators[size_t(i)].cpi);
    if (!ok)
        return Outcome::refused(kFillFailed);

    // The stored name is a name, never a path: only its last part is used.
    QString name = QFileInfo(QString(setting.fName).replace(u'\\', u'/')).fileName();
    if (name.isEmpty())
        name = u"套打.docx"_s;
    if (!QDir().mkpath(folder))
        return Outcome::refused(kFillFailed);
    const QString path = QDir(folder).filePath(name);
    if (!document.save(path))
        return Outcome::refused(kFillFailed);
    return Outcome::success(path);
}

} // namespace quorvel
