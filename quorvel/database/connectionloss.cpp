/*
 * Classifies a database error text as a lost connection by a case-insensitive substring match
 * against fixed markers, and runs the ask-and-retry loop that follows such a loss.
 */
#include "connectionloss.h"

#include <QStringList>

namespace quorvel {

bool isConnectionLoss(const QString &errorMessage)
{
    // A marker may appear anywhere in the message. For example, any text containing "connection
    // refused", in any case, counts as a loss.
    static const QStringList markers = {
        QStringLiteral("SQL Server 不存在或访问被拒绝"),
        QStringLiteral("网络错误"),
        QStringLiteral("连接失败"),
        // What libpq reports when the server goes away or cannot be reached.
        QStringLiteral("server closed the connection"),
        QStringLiteral("no connection to the server"),
        QStringLiteral("terminating connection"),
        QStringLiteral("could not connect to server"),
        QStringLiteral("connection to server"),
        QStringLiteral("Connection refused"),
        QStringLiteral("could not send data to server"),
        QStringLiteral("could not receive data from server"),
    };
    // The first marker found decides, and an empty message matches none.
    for (const QString &marker : markers) {
        if (errorMessage.contains(marker, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool reconnectUntilDeclined(const std::function<bool()> &askToReconnect, const std::function<bool()> &reopen)
{
    // Each round asks first. A failed reopen simply leads to asking again, with no limit on the
    // number of tries.
    while (askToReconnect()) {
        if (reopen())
            return true;
    }
    return false;
}

} // namespace quorvel
