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

/// Evaluatee places of the ballot a form lays out, as its layout builds them: one on the
/// single-evaluatee layouts (kinds 2 and 3), otherwise the form's `mNum` within 1 … 32; 0 for a
/// form without a known layout. Cheap: nothing is built.
int sheetPlaces(const CpbRecord &form);

/// Grades A … D a ballot of the form offers for an indicator of `itemnum` options, as its layout
/// shows them: all four on the satisfaction sheet (kind 3) and on the extended format (whose
/// letters are not indicator options), otherwise `itemnum` within 1 … 4. An indicator without
/// a recorded option count (0 or empty: rows older than the option columns) limits nothing and
/// gives four, so that the results of such forms stay what they were.
int gradesOffered(const CpbRecord &form, int itemnum);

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
