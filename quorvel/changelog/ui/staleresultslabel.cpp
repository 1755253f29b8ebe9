/*
 * A label that holds the stale-results warning and stays hidden until refresh() finds the event's
 * results stale. The Results value fixed at construction chooses the evaluation or the
 * recommendation check.
 */
#include "staleresultslabel.h"

#include "changelog/staleresults.h"
#include "database/dberror.h"

namespace quorvel {

StaleResultsLabel::StaleResultsLabel(Results results, QWidget *parent)
    : QLabel(StaleResults::warning(), parent)
    , m_results(results)
{
    setStyleSheet(QStringLiteral("QLabel { color: #c00000; font-weight: bold; }"));
    // Hidden from the start, so nothing shows before the first refresh.
    hide();
}

void StaleResultsLabel::refresh(const Database &db, int cpid)
{
    bool stale = false;
    try {
        // A cpid of 0 or less skips the query, and the label hides.
        stale = cpid > 0
                && (m_results == Results::Evaluation ? StaleResults::evaluation(db, cpid)
                                                     : StaleResults::recommendation(db, cpid));
    } catch (const DbError &) {
        stale = false; // the page itself reports a database that cannot be read
    }
    setVisible(stale);
}

} // namespace quorvel
