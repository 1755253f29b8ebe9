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
