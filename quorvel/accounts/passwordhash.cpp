/*
 * Turns a password into its stored hash form by applying MD5 to the GBK bytes of password, salt
 * and user name.
 */
#include "passwordhash.h"

#include "core/gbk.h"

#include <QCryptographicHash>

namespace quorvel {

QString PasswordHash(const QString &password, const QString &userName)
{
    const QByteArray bytes = toGbk(password + QString::fromUtf16(kPasswordSalt) + userName);
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

} // namespace quorvel
