/*
 * Chooses the layout class of a form and guards how large its sheet may get. Code 31 (Extended)
 * takes precedence over the layout kind btype; sheetPlaces and gradesOffered follow the same order
 * without building anything. The database overload loads the source and runs checkSheetSize before
 * building. It then checks the built sheet's pixel area and returns null with a refusal when
 * either limit is exceeded.
 */
#include "sheetfactory.h"

#include "khmethod.h"
#include "sheetlayouts.h"

#include <algorithm>

namespace quorvel {

std::unique_ptr<SheetModel> createSheet(const SheetSource &source)
{
    // khmethod is tested first: a form with code 31 uses TMCPFrame whatever its btype.
    if (source.form.khmethod == Khmethod::Extended)
        return std::make_unique<TMCPFrame>(source);
    switch (source.form.btype) {
    case 1:
        return std::make_unique<TGbcpFrame>(source);
    case 2:
        return std::make_unique<TBzCPFrame>(source);
    case 3:
        return std::make_unique<TMyDcFrame>(source);
    case 4:
        return std::make_unique<TGbCP2Frame>(source);
    default:
        return nullptr;
    }
}

int sheetPlaces(const CpbRecord &form)
{
    if (form.khmethod == Khmethod::Extended)
        return std::clamp(form.mNum, 1, 32);
    switch (form.btype) {
    case 1:
    case 4:
        // mNum is held within 1 to 32: an mNum of 0 gives 1 place and 50 gives 32.
        return std::clamp(form.mNum, 1, 32);
    case 2:
    case 3:
        return 1;
    default:
        return 0;
    }
}

int gradesOffered(const CpbRecord &form, int itemnum)
{
    // Examples on kind 1: itemnum 3 gives 3, itemnum 6 gives 4, and itemnum 0 gives 4.
    if (form.khmethod == Khmethod::Extended || form.btype == 3 || itemnum <= 0)
        return 4;
    return std::min(itemnum, 4);
}

namespace {

QString tooLargeMessage(const QString &what)
{
    return QStringLiteral("测评表过大，无法显示：%1。").arg(what);
}

} // namespace

Outcome checkSheetSize(const SheetSource &source)
{
    const qint64 indicators = qint64(source.indicators.size());
    // A form with mNum 0 or below counts as one place. qint64 keeps the product below from
    // overflowing.
    const qint64 places = std::max(1, source.form.mNum);
    if (indicators > kMaxSheetIndicators)
        return Outcome::refused(
            tooLargeMessage(QStringLiteral("有%1个指标，最多可显示%2个").arg(indicators).arg(kMaxSheetIndicators)));
    if (places > kMaxSheetPlaces)
        return Outcome::refused(
            tooLargeMessage(QStringLiteral("每张%1个测评对象，最多可显示%2个").arg(places).arg(kMaxSheetPlaces)));
    // Using max(1, indicators) lets a form without indicators be judged by its places alone. The
    // combined limit can refuse a form that passes both single limits: 100 places × 150 indicators
    // = 15000 > 10000.
    if (places * std::max<qint64>(1, indicators) > kMaxSheetPositions)
        return Outcome::refused(tooLargeMessage(QStringLiteral("%1个测评对象×%2个指标，最多可显示%3个评分位置")
                                                    .arg(places)
                                                    .arg(indicators)
                                                    .arg(kMaxSheetPositions)));
    return Outcome::success();
}

std::unique_ptr<SheetModel> createSheet(const Database &db, int formId, QString *refusal)
{
    std::optional<SheetSource> source = loadSheetSource(db, formId);
    // A form that does not exist returns null without setting refusal.
    if (!source)
        return nullptr;
    const Outcome size = checkSheetSize(*source);
    if (!size) {
        if (refusal)
            *refusal = size.message;
        return nullptr;
    }
    std::unique_ptr<SheetModel> sheet = createSheet(*source);
    // Long texts can still make a sheet of few cells huge.
    if (sheet && qint64(sheet->size().width()) * sheet->size().height() > kMaxSheetPixels) {
        if (refusal)
            *refusal = tooLargeMessage(
                QStringLiteral("表格为%1×%2像素").arg(sheet->size().width()).arg(sheet->size().height()));
        return nullptr;
    }
    return sheet;
}

} // namespace quorvel
