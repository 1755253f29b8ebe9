#include "quorvelapplication.h"

#include "core/ui/messages.h"
#include "database/connectionloss.h"
#include "database/datamodule.h"
#include "database/dberror.h"
#include "database/ui/databaseerrors.h"

namespace quorvel {

QuorvelApplication::QuorvelApplication(int &argc, char **argv, bool netEdition)
    : QApplication(argc, argv)
    , m_netEdition(netEdition)
{
}

bool QuorvelApplication::notify(QObject *receiver, QEvent *event)
{
    // The last line of defence: windows catch their database errors at the slot boundary
    // (runGuarded); what still arrives here is reported the same way.
    try {
        return QApplication::notify(receiver, event);
    } catch (const DbError &error) {
        reportDatabaseError(activeWindow(), error);
    } catch (const std::exception &error) {
        showError(activeWindow(), QString::fromUtf8(error.what()));
    }
    return false;
}

void QuorvelApplication::setConnectionLossHandler(TDataM *data)
{
    m_data = data;
    setDatabaseErrorHandler([this](QWidget *parent, const DbError &error) { handleDatabaseError(parent, error); });
}

void QuorvelApplication::handleDatabaseError(QWidget *parent, const DbError &error)
{
    if (m_handling || m_ending)
        return;
    const bool lost = m_netEdition && m_data && m_data->hasMain() && isConnectionLoss(error.message());
    if (!lost) {
        showError(parent, error.message());
        return;
    }
    m_handling = true;
    // Ask until the server answers again or the user gives up; the failed operation is
    // abandoned either way.
    const bool reconnected = reconnectUntilDeclined(
        [parent] {
            return askYesNo(parent, QStringLiteral("到服务器的连接被意外断开，重新连接吗？\n\r选择<No>退出系统！"));
        },
        [this] {
            QString reopenError;
            return m_data->main().reopen(&reopenError);
        });
    m_handling = false;
    if (reconnected) {
        showInfo(parent, QStringLiteral("成功连接到服务器！"));
        return;
    }
    // End in order: every event loop (modal dialogs included) returns, and the windows close
    // without the exit question.
    m_ending = true;
    emit endRequested();
    QCoreApplication::exit(1);
}

} // namespace quorvel
