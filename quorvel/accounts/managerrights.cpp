/*
 * Converts account rights to and from the stored digit string. The first digit's bits 1, 2 and 4
 * hold the three basic rights. Each following digit covers one module, with bit 1 for read and bit
 * 2 for write.
 */
#include "managerrights.h"

namespace quorvel {

namespace {

int digitAt(const QString &digits, int index)
{
    if (index >= digits.size())
        return 0;
    const char16_t c = digits.at(index).unicode();
    // Out-of-range indices and non-digits give 0, so "5" reads as system settings plus data
    // exchange, with no module rights.
    return c >= u'0' && c <= u'9' ? c - u'0' : 0;
}

} // namespace

ManagerRights ManagerRights::all()
{
    ManagerRights rights;
    rights.systemSettings = rights.cadreEditing = rights.dataExchange = true;
    rights.read.fill(true);
    rights.write.fill(true);
    return rights;
}

ManagerRights ManagerRights::fromDigits(const QString &digits)
{
    ManagerRights rights;
    const int basic = digitAt(digits, 0);
    rights.systemSettings = basic & 1;
    rights.cadreEditing = basic & 2;
    rights.dataExchange = basic & 4;
    for (int m = 0; m < ModuleCount; ++m) {
        const int d = digitAt(digits, m + 1);
        rights.read[m] = d & 1;
        rights.write[m] = d & 2;
    }
    return rights;
}

QString ManagerRights::toDigits() const
{
    QString digits;
    digits += QChar(u'0' + (systemSettings ? 1 : 0) + (cadreEditing ? 2 : 0) + (dataExchange ? 4 : 0));
    for (int m = 0; m < ModuleCount; ++m)
        digits += QChar(u'0' + (read[m] ? 1 : 0) + (write[m] ? 2 : 0));
    return digits;
}

bool isSuperAdministrator(const QString &digits)
{
    return digits.startsWith(u'2') || digits.startsWith(u'3') || digits.startsWith(u'7');
}

} // namespace quorvel
