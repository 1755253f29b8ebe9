#include "quorvelapplication.h"

#include "core/ui/messages.h"
#include "database/connectionloss.h"
#include "database/datamodule.h"
#include "database/dberror.h"

namespace quorvel {

QuorvelApplication::QuorvelApplication(int &argc, char **argv, bool netEdition)
    : QApplication(argc, argv)
    , m_netEdition(netEdition)
{
}

bool QuorvelApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const DbError &error) {
        handleDatabaseError(error.message());
    } catch (const std::exception &error) {
        showError(activeWindow(), QString::fromUtf8(error.what()));
    }
    return false;
}

void QuorvelApplication::handleDatabaseError(const QString &message)
{
    if (m_handling)
        return;
    m_handling = true;
    const bool lost = m_netEdition && m_data && isConnectionLoss(message);
    if (!lost) {
        showError(activeWindow(), message);
        m_handling = false;
        return;
    }
    // Ask until the server answers again or the user gives up; the failed operation is
    // abandoned either way.
    for (;;) {
        if (!askYesNo(activeWindow(), QStringLiteral("到服务器的连接被意外断开，重新连接吗？\n\r选择<No>退出系统！"))) {
            m_handling = false;
            std::exit(1);
        }
        QString error;
        if (m_data->main().reopen(&error))
            break;
    }
    showInfo(activeWindow(), QStringLiteral("成功连接到服务器！"));
    m_handling = false;
}

} // namespace quorvel
