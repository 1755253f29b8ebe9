#include "sheetfactory.h"

#include "khmethod.h"
#include "tbzcpframe.h"
#include "tgbcp2frame.h"
#include "tgbcpframe.h"
#include "tmcpframe.h"
#include "tmydcframe.h"

namespace quorvel {

std::unique_ptr<SheetModel> createSheet(const SheetSource &source)
{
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

std::unique_ptr<SheetModel> createSheet(const Database &db, int formId)
{
    std::optional<SheetSource> source = loadSheetSource(db, formId);
    return source ? createSheet(*source) : nullptr;
}

} // namespace quorvel
