#pragma once

#include "keyedcopy.h"

namespace quorvel {

class Database;

/// The forms that imported events refer to, as the receiving database knows them.
struct FormImport
{
    KeyRewrite formKeys; // the export file's form key → the receiving database's
    int added = 0;       // forms the receiving database lacked and received
};

/// For every form that the events of `source` (tb_cp.cpbId) use: a form of the receiving
/// database with the same name and the same indicators in the same order counts as that form;
/// otherwise the form is copied with its groups, indicators and printing templates under new
/// keys. A form the export file does not hold maps to nothing (the reference is cleared, as no
/// form of the receiving database can be told to be the one meant).
FormImport importReferencedForms(const Database &source, Database &target);

} // namespace quorvel
