#pragma once

#include <QString>

#include <array>

namespace quorvel {

/// The rights digits of an account (`tb_manager.righ_`): six decimal digits. Digit 1 holds the
/// basic rights (1 "系统设置", 2 "增删、修改干部信息", 4 "数据报送/接收"); digits 2 to 6 one
/// module each ("组织架构管理", "任免管理", "名册管理", "干部培训", "综合分析") with 1 = read and
/// 2 = write.
struct ManagerRights
{
    static constexpr int ModuleCount = 5;

    bool systemSettings = false; // "系统设置"
    bool cadreEditing = false;   // "增删、修改干部信息"
    bool dataExchange = false;   // "数据报送/接收"
    std::array<bool, ModuleCount> read{};
    std::array<bool, ModuleCount> write{};

    /// Every box checked: the digits 733333 of a new account.
    static ManagerRights all();
    /// Reads stored digits; a missing or non-digit character counts as 0.
    static ManagerRights fromDigits(const QString &digits);
    QString toDigits() const;

    bool operator==(const ManagerRights &) const = default;
};

/// A super administrator's digits begin with "2", "3" or "7".
bool isSuperAdministrator(const QString &digits);

} // namespace quorvel
