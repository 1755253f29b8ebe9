/*
 * Stores one form of each sheet layout in a database and returns their ids in a SampleForms value
 * for the rendering and widget tests. The four kind-based forms go through storeForm and the
 * graded one through storeExtendedForm. Later SQL updates then set columns that the designer's
 * save does not write: the four answer texts of the kind-3 form, and the unit text of every form
 * except the extended one. The calls run in order, and each later update needs the ids from the
 * earlier calls.
 */
#include "sampleforms.h"

#include "formfixture.h"

namespace quorvel::test {

namespace {

IndicatorEntry survey(const QString &name)
{
    // A four-option indicator whose four descriptions are replaced by survey answers; the scores
    // stay as indicator() left them.
    IndicatorEntry entry = indicator(name);
    entry.data->descriptions = {QStringLiteral("满意"), QStringLiteral("基本满意"), QStringLiteral("不满意"),
                                QStringLiteral("不了解")};
    return entry;
}

} // namespace

SampleForms storeSampleForms(Database &db)
{
    SampleForms forms;
    // Five groups holding seven indicators, among them one with three options and one with only
    // one, on six places.
    forms.gbcp = storeForm(
        db, 1, 1,
        {group(QStringLiteral("德"), {indicator(QStringLiteral("政治素质")), indicator(QStringLiteral("道德品行"))}),
         group(QStringLiteral("能"), {indicator(QStringLiteral("工作能力")), indicator(QStringLiteral("业务水平"), 3)}),
         group(QStringLiteral("勤"), {indicator(QStringLiteral("工作态度"))}),
         group(QStringLiteral("绩"), {indicator(QStringLiteral("工作实绩"))}),
         group(QStringLiteral("廉"), {indicator(QStringLiteral("是否廉洁自律，遵守各项规定"), 1)})},
        6, QStringLiteral("干部测评"));
    // A flat tree of five indicators with 4, 2, 3, 4 and 1 options; kind 4 makes storeForm save it
    // with Layout1.
    forms.gbcp2 = storeForm(db, 11, 4,
                            {indicator(QStringLiteral("政治素质")), indicator(QStringLiteral("履职能力"), 2),
                             indicator(QStringLiteral("工作实绩"), 3), indicator(QStringLiteral("廉洁自律")),
                             indicator(QStringLiteral("是否称职"), 1)},
                            5, QStringLiteral("班子成员测评"));
    forms.bzcp = storeForm(db, 12, 2,
                           {survey(QStringLiteral("班子整体工作")), survey(QStringLiteral("执行民主集中制")),
                            survey(QStringLiteral("选人用人")), survey(QStringLiteral("党风廉政建设"))},
                           1, QStringLiteral("班子民意调查"));
    // Kind 3 is not set by the designer's save, so storeForm writes btype = 3 directly afterwards.
    forms.mydc = storeForm(db, 12, 3,
                           {indicator(QStringLiteral("服务态度"), 2), indicator(QStringLiteral("办事效率")),
                            indicator(QStringLiteral("工作作风"))},
                           1, QStringLiteral("满意度调查"));
    // The four answer texts are written into columns a to d of this form's row only.
    db.execute(QStringLiteral("update tb_cpb set a=?, b=?, c=?, d=? where id=?"),
               {QStringLiteral("满意"), QStringLiteral("较满意"), QStringLiteral("一般"), QStringLiteral("不满意"),
                forms.mydc});
    // Five grades scored 100 down to 60 by storeExtendedForm, on four places.
    forms.mcp = storeExtendedForm(db,
                                  {QStringLiteral("优秀"), QStringLiteral("良好"), QStringLiteral("一般"),
                                   QStringLiteral("较差"), QStringLiteral("差")},
                                  4);
    // The unit text is set on the four kind-based forms only; the extended form mcp keeps whatever
    // its defaults hold.
    db.execute(QStringLiteral("update tb_cpb set dw=? where id in (?,?,?,?)"),
               {QStringLiteral("县委组织部"), forms.gbcp, forms.gbcp2, forms.bzcp, forms.mydc});
    return forms;
}

} // namespace quorvel::test
