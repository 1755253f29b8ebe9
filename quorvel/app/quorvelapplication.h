#pragma once

#include <QApplication>

namespace quorvel {

class DbError;
class TDataM;

/// The application object. Every error that a window lets through ends here: a database error
/// is shown with its message; in the network edition a lost server connection offers to
/// reconnect instead.
class QuorvelApplication : public QApplication
{
    Q_OBJECT

public:
    QuorvelApplication(int &argc, char **argv, bool netEdition);

    /// Installs the program's database error handler for this data module: errors are shown;
    /// in the network edition a lost server connection offers to reconnect.
    void setConnectionLossHandler(TDataM *data);

    bool notify(QObject *receiver, QEvent *event) override;

signals:
    /// The user chose to end the program after a lost connection; the event loops are ending.
    void endRequested();

private:
    void handleDatabaseError(QWidget *parent, const DbError &error);

    bool m_netEdition;
    TDataM *m_data = nullptr;
    bool m_handling = false;
    bool m_ending = false;
};

} // namespace quorvel
