#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace quorvel {

/// The pages of the main window's page stack. pageKey() gives each its stored key.
enum class MainPage { Home, Targets, Forms, Evaluation, Questionnaire, Recommendation, Rewards };

/// The navigation groups in their order; Analysis is never shown in the bar, Rewards only when
/// the setting "显示奖惩管理" is on.
enum class NavigationGroup { Targets, Forms, Evaluation, Questionnaire, Rewards, Analysis, Recommendation };

/// The menus of the menu bar.
enum class MainMenu { File, Settings, Tools, Help };

/// The commands of the menus and of the tool bar "定制 5".
enum class MainCommand {
    Backup,
    Restore,
    Reinitialise,
    CadreLink,
    Exit,
    Managers,
    ChartSettings,
    Maintenance,
    SchemaUpgrade,
    Manual,
    DemoVideos,
    NewFeatures,
    About,
    Home,
    ExportInspections,
    ImportInspections
};

/// "PageFirst", "PageDw", "PageCPB", "PageKH", "cxTabSheet1", "PageTJ", "PageJC".
QString pageKey(MainPage page);
/// The group's caption in the navigation bar ("考核对象", "测评表设计", …).
QString groupCaption(NavigationGroup group);
/// The page a group shows.
MainPage pageOfGroup(NavigationGroup group);
/// Every group in the order of the navigation bar.
const QList<NavigationGroup> &allNavigationGroups();
/// Whether the bar shows the group from the start (all but Rewards and Analysis).
bool groupShownAtStart(NavigationGroup group);
/// Where a group goes among the groups shown now, keeping the order of allNavigationGroups().
int navigationPosition(NavigationGroup group, const QList<NavigationGroup> &shown);
/// The group a large button of the home page opens ("考核对象管理", "测评表设计", "民主测评",
/// "问卷调查", "民主推荐"); none for another caption.
std::optional<NavigationGroup> groupOfHomeButton(const QString &caption);
/// Commands whose work belongs to other parts of the program (backup, restore,
/// re-initialisation, maintenance, upgrade, chart settings, inspection export and import): they
/// start disabled until their owner wires them.
bool commandOwnedElsewhere(MainCommand command);

/// The caption of a menu ("文件", "设置", "工具", "帮助").
QString menuCaption(MainMenu menu);
/// The caption of a command as the menu shows it.
QString commandCaption(MainCommand command);

} // namespace quorvel
