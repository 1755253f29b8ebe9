/*
 * Test helpers that build a scratch database with the program's schema and store forms and events
 * in it for the form tests. storeForm builds a designer record from newCpbDefaults, saves it with
 * its indicator tree through saveCpbSet, then rewrites btype in SQL when the save left a different
 * kind. storeExtendedForm saves a graded form through saveMdcCp. storeEvent inserts an event row
 * and, on request, one ballot row that points at it. indicator and group build the IndicatorEntry
 * values that make up the trees passed to storeForm.
 */
#include "formfixture.h"

#include "database/schema/schemacreator.h"
#include "forms/cpbdesigner.h"

namespace quorvel::test {

FormDatabase::FormDatabase(DbEngine engine)
    : m_scratch(engine)
{
    // The schema is created once here, so every store helper can write to the database returned by
    // db() without further setup.
    createSchema(m_scratch.db());
}

IndicatorEntry indicator(const QString &name, int options, double weight)
{
    TCpItemData item;
    item.name = name;
    item.weight = weight;
    item.optionCount = options;
    // Option slots from `options` up to index 3 are emptied and given score 0, so only the first
    // `options` slots keep what TCpItemData starts with; for example options = 1 clears slots 1, 2
    // and 3, and options = 4 clears none.
    for (int k = options; k < 4; ++k) {
        item.descriptions[k].clear();
        item.scores[k] = 0;
    }
    return {name, item, {}};
}

IndicatorEntry group(const QString &name, std::vector<IndicatorEntry> children)
{
    // A group has no item data of its own (std::nullopt); only its children carry indicator data.
    return {name, std::nullopt, std::move(children)};
}

int storeForm(Database &db, int khmethod, int btype, const IndicatorTree &tree, int mNum, const QString &name)
{
    CpbRecord form = newCpbDefaults();
    form.name = name;
    form.khmethod = khmethod;
    form.mNum = mNum;
    // Kind 4 is saved with Layout1 and every other kind with Layout2; the kind itself is then
    // checked against form.btype below.
    const LayoutChoice layout = btype == 4 ? LayoutChoice::Layout1 : LayoutChoice::Layout2;
    const Outcome saved = saveCpbSet(db, form, layout, tree, true);
    // A failed save is reported as a test failure with the save's message, but the function still
    // goes on and returns form.id.
    EXPECT_TRUE(saved.ok) << saved.message.toStdString();
    // Kinds the designer never sets (3) are written directly, as older data has them.
    if (form.btype != btype)
        db.execute(QStringLiteral("update tb_cpb set btype=? where id=?"), {btype, form.id});
    // The id is read from the record after the save, the same way btype is read back just above.
    return form.id;
}

int storeExtendedForm(Database &db, const QStringList &grades, int mNum)
{
    CpbRecord form = newExtendedCpbDefaults();
    form.name = QStringLiteral("多等次");
    form.mNum = mNum;
    std::vector<GradeDef> defs;
    // Each grade scores 10 less than the one before it, so five grades score 100, 90, 80, 70 and
    // 60.
    for (qsizetype i = 0; i < grades.size(); ++i)
        defs.push_back({grades[i], 100.0 - 10.0 * double(i)});
    const Outcome saved = saveMdcCp(db, form, defs, true);
    EXPECT_TRUE(saved.ok) << saved.message.toStdString();
    return form.id;
}

int storeEvent(Database &db, int formId, bool withBallot)
{
    // The event row is inserted with khmethod 1 whatever the form is, and the value of its "id"
    // column is returned as the event id.
    const int eventId = int(db.insert(QStringLiteral("tb_cp"),
                                      {QStringLiteral("cpmc"), QStringLiteral("cpbId"), QStringLiteral("khmethod")},
                                      {QStringLiteral("测评"), formId, 1}, QStringLiteral("id")));
    if (withBallot) {
        // The ballot is ord 1 of the event, with the mark string "AB".
        db.insert(QStringLiteral("tb_CPInput"), {QStringLiteral("CPID"), QStringLiteral("ord"), QStringLiteral("abcd")},
                  {eventId, 1, QStringLiteral("AB")}, QStringLiteral("id"));
    }
    return eventId;
}

} // namespace quorvel::test
