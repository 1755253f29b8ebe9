#include "upgradestep.h"

#include "database/changelog/changelogrecord.h"

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

using A = UpgradeAction;

UpgradeStep step(const QString &threshold, UpgradeEdition edition, UpgradeErrorRule errors,
                 const QList<UpgradeAction> &network, const QList<UpgradeAction> &singleUser)
{
    return UpgradeStep{threshold, edition, errors, network, singleUser};
}

// The same actions on both engines.
UpgradeStep step(const QString &threshold, UpgradeEdition edition, UpgradeErrorRule errors,
                 const QList<UpgradeAction> &actions)
{
    return step(threshold, edition, errors, actions, actions);
}

QList<UpgradeAction> indicatorOptionColumns()
{
    QList<UpgradeAction> actions{A::addColumn(u"tb_CPBI"_s, u"itemnum"_s)};
    for (int i = 1; i <= 4; ++i) {
        actions << A::addColumn(u"tb_CPBI"_s, u"idesc"_s + QString::number(i))
                << A::addColumn(u"tb_CPBI"_s, u"ifz"_s + QString::number(i));
    }
    return actions;
}

// Rater-category weights were copied from the form to the event rounded to whole numbers (0.6
// and 0.4 became 1 and 0). Events whose four stored weights are exactly the rounded weights of
// their form, and differ from them, get the form's weights again and a tb_conf row (group
// "权重更正", item = event id) that makes their result pages ask for a new statistics run.
// `rounded` rounds a non-negative weight half up on each engine.
QList<UpgradeAction> recopyRoundedWeights(const QString &rounded, const QString &idText)
{
    QStringList same;
    QStringList differs;
    QStringList copies;
    for (int k = 1; k <= 4; ++k) {
        const QString event = u"coalesce(tb_cp.qz%1,0)"_s.arg(k);
        const QString form = u"coalesce(f.qz%1,0)"_s.arg(k);
        same << event + u"="_s + rounded.arg(form);
        differs << event + u"<>"_s + form;
        copies << u"qz%1=(select coalesce(qz%1,0) from tb_cpb where tb_cpb.id=tb_cp.cpbId)"_s.arg(k);
    }
    const QString marked = u"insert into tb_conf (GID, ItemID, ItemV) select '权重更正', "_s + idText.arg(u"tb_cp.id"_s)
                           + u", '1' from tb_cp inner join tb_cpb f on f.id=tb_cp.cpbId where tb_cp.khmethod<>21 and "_s
                           + same.join(u" and "_s) + u" and ("_s + differs.join(u" or "_s) + u")"_s;
    const QString copied = u"update tb_cp set "_s + copies.join(u", "_s)
                           + u" where exists (select 1 from tb_conf where GID='权重更正' and ItemID="_s
                           + idText.arg(u"tb_cp.id"_s) + u")"_s;
    return {A::statement(marked), A::statement(copied)};
}

QList<UpgradeStep> buildSteps()
{
    using E = UpgradeEdition;
    using R = UpgradeErrorRule;
    QList<UpgradeStep> steps;
    steps << step(u"2.119"_s, E::Both, R::Ignored, {A::addColumn(u"tb_khManage"_s, u"endTag"_s)});
    steps << step(u"2.129"_s, E::NetworkOnly, R::Ignored, {A::createTable(u"tb_CPSX"_s)});
    steps << step(u"2.139"_s, E::Both, R::Ignored,
                  {A::addColumn(u"tb_CPChart2"_s, u"f9"_s), A::addColumn(u"tb_CPChart2"_s, u"f10"_s)});
    steps << step(u"2.149"_s, E::Both, R::NotCaught,
                  {A::addColumn(u"tb_cpbi"_s, u"qz"_s), A::statement(u"update tb_cpbi set qz=1"_s)});
    steps << step(u"2.159"_s, E::Both, R::NotCaught, {A::createTable(u"tb_ZHPJ"_s)});
    steps << step(u"2.179"_s, E::Both, R::StepAbandoned, indicatorOptionColumns());
    steps << step(u"2.189"_s, E::SingleUserOnly, R::StepAbandoned, {A::createTable(u"tb_querytemp"_s)});
    steps << step(u"2.199"_s, E::Both, R::StepAbandoned,
                  {A::createTable(u"tb_wjdc"_s, {u"OutPage"_s, u"BakPage"_s}), A::createTable(u"tb_wjdcItem"_s),
                   A::createTable(u"tb_wjdcP"_s, {u"dw"_s})});
    steps << step(u"2.209"_s, E::Both, R::StepAbandoned, {A::addColumn(u"tb_wjdcP"_s, u"dw"_s)});
    steps << step(u"2.219"_s, E::Both, R::StepAbandoned,
                  {A::addColumn(u"tb_wjdc"_s, u"OutPage"_s), A::addColumn(u"tb_wjdc"_s, u"BakPage"_s)});
    steps << step(u"2.229"_s, E::Both, R::StepAbandoned, {A::addColumn(u"tb_CPS"_s, u"ActiveP"_s)});
    steps << step(u"2.239"_s, E::Both, R::StepAbandoned, {A::createTable(u"tb_DMJ"_s)});
    // The two editions create these tables in a different order; on the single-user edition
    // tb_querytemp comes last, where its failure (it exists since 2.189) abandons nothing else.
    steps << step(u"2.249"_s, E::Both, R::StepAbandoned,
                  {A::createTable(u"tb_tjDx"_s), A::createTable(u"tb_tjInput"_s), A::createTable(u"tb_tjPage"_s),
                   A::createTable(u"tb_querytemp"_s), A::createTable(u"tb_tjzw"_s)},
                  {A::createTable(u"tb_tjDx"_s), A::createTable(u"tb_tjInput"_s), A::createTable(u"tb_tjPage"_s),
                   A::createTable(u"tb_tjzw"_s), A::createTable(u"tb_querytemp"_s)});
    steps << step(u"2.259"_s, E::Both, R::StepAbandoned,
                  {A::addColumn(u"tb_CP"_s, u"tbrlb5"_s), A::addColumn(u"tb_CP"_s, u"tbrlb6"_s)});
    steps << step(u"2.269"_s, E::Both, R::StepAbandoned, {A::createTable(u"tb_tjdptj"_s)});
    steps << step(u"2.279"_s, E::Both, R::NotCaught, recopyRoundedWeights(u"floor(%1+0.5)"_s, u"cast(%1 as varchar)"_s),
                  recopyRoundedWeights(u"cast(%1+0.5 as integer)"_s, u"cast(%1 as text)"_s));
    // The change log, begun with an entry saying so.
    steps << step(u"2.289"_s, E::Both, R::StepAbandoned,
                  {A::createTable(u"tb_changelog"_s), A::callFunction(&startChangeLog)});
    return steps;
}

} // namespace

const QList<UpgradeStep> &schemaUpgradeSteps()
{
    static const QList<UpgradeStep> steps = buildSteps();
    return steps;
}

} // namespace quorvel
