#pragma once

#include "sheetmodel.h"
#include "sheetsource.h"

#include "core/outcome.h"

#include <memory>

namespace quorvel {

class Database;

/// The layout of a form: the extended format for code 31, otherwise by layout kind (1
/// `TGbcpFrame`, 2 `TBzCPFrame`, 3 `TMyDcFrame`, 4 `TGbCP2Frame`). Null for an unknown kind.
std::unique_ptr<SheetModel> createSheet(const SheetSource &source);

/// Limits of what a sheet draws: a form may hold more than a sheet can show (a hostile or
/// broken database), and drawing it all would take gigabytes.
inline constexpr int kMaxSheetIndicators = 200;
inline constexpr int kMaxSheetPlaces = 200;
inline constexpr int kMaxSheetPositions = 10000;
inline constexpr qint64 kMaxSheetPixels = 40'000'000;

/// Refused with a message saying why when the form's sheet would be larger than those limits.
Outcome checkSheetSize(const SheetSource &source);

/// Reads the form and builds its sheet; null when the form does not exist, its layout kind is
/// unknown, or (with *refusal set to the message) it is too large to draw.
std::unique_ptr<SheetModel> createSheet(const Database &db, int formId, QString *refusal = nullptr);

} // namespace quorvel
