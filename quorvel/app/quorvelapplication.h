#pragma once

#include <QApplication>

namespace quorvel {

class TDataM;

/// The application object. Every error that a window lets through ends here: a database error
/// is shown with its message; in the network edition a lost server connection offers to
/// reconnect instead.
class QuorvelApplication : public QApplication
{
    Q_OBJECT

public:
    QuorvelApplication(int &argc, char **argv, bool netEdition);

    /// Installs the connection-loss handling of the network edition for this data module.
    void setConnectionLossHandler(TDataM *data) { m_data = data; }

    bool notify(QObject *receiver, QEvent *event) override;

private:
    void handleDatabaseError(const QString &message);

    bool m_netEdition;
    TDataM *m_data = nullptr;
    bool m_handling = false;
};

} // namespace quorvel
