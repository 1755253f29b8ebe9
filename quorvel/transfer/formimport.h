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
/// database counts as that form only when it is the same in everything that decides how its
/// ballots are read and scored (name, layout kind and sizes, rater categories and weights, grade
/// texts and scores, and the indicators in order with their groups, weights, option counts,
/// texts and scores), since imported ballots are mark strings in that layout's positions;
/// otherwise the form is copied with its groups, indicators and printing templates under new
/// keys. A form the export file does not hold maps to nothing (the reference is cleared, as no
/// form of the receiving database can be told to be the one meant).
FormImport importReferencedForms(const Database &source, Database &target);

} // namespace quorvel
