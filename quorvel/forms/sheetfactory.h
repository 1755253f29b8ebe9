#pragma once

#include "sheetmodel.h"
#include "sheetsource.h"

#include <memory>

namespace quorvel {

class Database;

/// The layout of a form: the extended format for code 31, otherwise by layout kind (1
/// `TGbcpFrame`, 2 `TBzCPFrame`, 3 `TMyDcFrame`, 4 `TGbCP2Frame`). Null for an unknown kind.
std::unique_ptr<SheetModel> createSheet(const SheetSource &source);

/// Reads the form and builds its sheet; null when the form does not exist or its layout kind
/// is unknown.
std::unique_ptr<SheetModel> createSheet(const Database &db, int formId);

} // namespace quorvel
