/*
 * Fills combo boxes with the texts of a query's rows or of a code list.
 */
#include "combofill.h"

#include "database/helpers/codelists.h"

#include <QComboBox>

namespace quorvel {

void FillComboFromSql(const Database &db, const QString &sql, const QString &field, QComboBox *combo,
                      const QVariantList &params)
{
    const QStringList texts = selectTexts(db, sql, field, params);
    // Only this function clears the box first.
    combo->clear();
    combo->addItems(texts);
}

void FillComboFromCodes(const Database &db, const QString &kind, const QString &parent, QComboBox *combo)
{
    // Appends after whatever items the box already has, so calling it twice repeats the list.
    combo->addItems(codeListTexts(db, kind, parent));
}

} // namespace quorvel
