/*
 * Holds the register's fixed lists as code: the category names for rewards and punishments, the
 * approving-authority levels with their codes, and the code-list names that the punishment-name
 * and reason choices are read from. Stored records and searches compare against these exact texts.
 */
#include "jccodes.h"

namespace quorvel::jccodes {

using namespace Qt::StringLiterals;

QStringList rewardCategories()
{
    return {u"工作成绩奖励"_s, u"科学技术奖励"_s, u"文艺新闻出版奖励"_s, u"其他奖励"_s, u"荣誉称号"_s, u"荣誉奖章"_s};
}

QStringList punishmentCategories()
{
    return {u"纪律处分"_s, u"刑事处罚"_s};
}

QStringList allCategories()
{
    return rewardCategories() + punishmentCategories();
}

const QList<Level> &levels()
{
    // The list is built on the first call. The reference returned stays valid for the rest of the
    // program.
    static const QList<Level> list{{u"0"_s, u"国家级奖励"_s},
                                   {u"1"_s, u"省级奖励"_s},
                                   {u"2"_s, u"部（委）级奖励"_s},
                                   {u"3"_s, u"地（市、厅、局）级奖励"_s},
                                   {u"4"_s, u"区（县）级奖励"_s},
                                   {u"5"_s, u"系统内部奖励"_s},
                                   {u"6"_s, u"基层企事业单位奖励"_s},
                                   {u"7"_s, u"国外授予的奖励"_s},
                                   {u"9"_s, u"其他"_s}};
    return list;
}

QString levelText(const QString &code)
{
    for (const Level &level : levels()) {
        if (level.code == code)
            return level.text;
    }
    // An unknown code is returned unchanged, so "8" shows as "8".
    return code;
}

NameSource punishmentNameSource(const QString &category)
{
    // "纪律处分" names come only from entries under parent code "20X". "刑事处罚" names come from its
    // whole list.
    if (category == u"纪律处分")
        return {u"ZB19-94/JCLB"_s, u"20X"_s};
    if (category == u"刑事处罚")
        return {u"ZB68-2006/XSCF"_s, QString()};
    return {};
}

QString reasonList()
{
    return u"ZB20-2006/JCYY"_s;
}

QString reasonCodePrefix(const QString &kind)
{
    // Any kind other than kPunishment, including an empty one, gives "1".
    return kind == kPunishment ? u"2"_s : u"1"_s;
}

} // namespace quorvel::jccodes
