/*
 * Maps the shell's enumerations to their texts and pages, and answers questions about navigation
 * groups and commands. The caption lookups index fixed arrays by enumerator value and return an
 * empty string when the value is out of range. The group functions take their order from
 * allNavigationGroups().
 */
#include "mainids.h"

#include <array>

namespace quorvel {

namespace {

// Texts in the order of the enumerations.
template<std::size_t N>
QString textAt(const std::array<const char16_t *, N> &texts, auto id)
{
    const auto index = static_cast<std::size_t>(id);
    // An index past the end gives an empty QString rather than a read outside the array.
    return index < N ? QString::fromUtf16(texts[index]) : QString();
}

constexpr std::array<const char16_t *, 7> kPageKeys{u"PageFirst",   u"PageDw", u"PageCPB", u"PageKH",
                                                    u"cxTabSheet1", u"PageTJ", u"PageJC"};
constexpr std::array<const char16_t *, 7> kGroupCaptions{u"考核对象", u"测评表设计", u"民主测评", u"问卷调查",
                                                         u"奖惩管理", u"综合分析",   u"民主推荐"};
// Indexed by group, so the Analysis entry leads to MainPage::Home.
constexpr std::array<MainPage, 7> kGroupPages{MainPage::Targets,       MainPage::Forms,   MainPage::Evaluation,
                                              MainPage::Questionnaire, MainPage::Rewards, MainPage::Home,
                                              MainPage::Recommendation};
constexpr std::array<const char16_t *, 4> kMenuCaptions{u"文件", u"设置", u"工具", u"帮助"};
constexpr std::array<const char16_t *, 16> kCommandCaptions{
    u"数据备份",   u"数据恢复",   u"重新初始化",   u"与Pellmire系统配套使用",
    u"退出",       u"管理员设置", u"图形设置",     u"数据库维护命令",
    u"数据库升级", u"帮助手册",   u"演示动画",     u"新功能提示",
    u"关于",       u"首页",       u"导出考核信息", u"导入考核信息"};

} // namespace

QString pageKey(MainPage page)
{
    return textAt(kPageKeys, page);
}

QString groupCaption(NavigationGroup group)
{
    return textAt(kGroupCaptions, group);
}

MainPage pageOfGroup(NavigationGroup group)
{
    // std::array::at throws std::out_of_range for a value past the seventh group, unlike the
    // caption lookups.
    return kGroupPages.at(static_cast<std::size_t>(group));
}

QString menuCaption(MainMenu menu)
{
    return textAt(kMenuCaptions, menu);
}

QString commandCaption(MainCommand command)
{
    return textAt(kCommandCaptions, command);
}

const QList<NavigationGroup> &allNavigationGroups()
{
    static const QList<NavigationGroup> groups{NavigationGroup::Targets,       NavigationGroup::Forms,
                                               NavigationGroup::Evaluation,    NavigationGroup::Questionnaire,
                                               NavigationGroup::Rewards,       NavigationGroup::Analysis,
                                               NavigationGroup::Recommendation};
    return groups;
}

bool groupShownAtStart(NavigationGroup group)
{
    // Every group except Rewards and Analysis is shown at start.
    return group != NavigationGroup::Rewards && group != NavigationGroup::Analysis;
}

// Counts the shown groups that come before `group` in the full order. For example, with the five
// start groups shown, Recommendation gets position 4, because Rewards and Analysis are not
// counted. A group missing from the full list gets the count of all shown groups.
int navigationPosition(NavigationGroup group, const QList<NavigationGroup> &shown)
{
    int position = 0;
    for (NavigationGroup g : allNavigationGroups()) {
        if (g == group)
            break;
        if (shown.contains(g))
            ++position;
    }
    return position;
}

std::optional<NavigationGroup> groupOfHomeButton(const QString &caption)
{
    // Each of the five HomePage::buttonCaptions() has an entry here, and any other text gives
    // nullopt.
    const std::pair<const char16_t *, NavigationGroup> buttons[] = {
        {u"考核对象管理", NavigationGroup::Targets},   {u"测评表设计", NavigationGroup::Forms},
        {u"民主测评", NavigationGroup::Evaluation},    {u"问卷调查", NavigationGroup::Questionnaire},
        {u"民主推荐", NavigationGroup::Recommendation}};
    for (const auto &[text, group] : buttons) {
        if (caption == QStringView(text))
            return group;
    }
    return std::nullopt;
}

bool commandOwnedElsewhere(MainCommand command)
{
    // Returns true for the eight commands listed and false for all the others.
    switch (command) {
    case MainCommand::Backup:
    case MainCommand::Restore:
    case MainCommand::Reinitialise:
    case MainCommand::Maintenance:
    case MainCommand::SchemaUpgrade:
    case MainCommand::ChartSettings:
    case MainCommand::ExportInspections:
    case MainCommand::ImportInspections:
        return true;
    default:
        return false;
    }
}

} // namespace quorvel
