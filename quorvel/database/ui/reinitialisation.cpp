#include "reinitialisation.h"

#include "tdbinitform.h"
#include "treinitform.h"

#include <QMessageBox>

namespace quorvel {

using namespace Qt::StringLiterals;

bool runReInitialisation(QWidget *parent, bool netEdition, const std::function<void()> &closeMainConnection)
{
    TReInitForm confirm(parent);
    if (confirm.exec() != QDialog::Accepted)
        return false;
    if (closeMainConnection)
        closeMainConnection();
    TDbInitForm wizard(netEdition, parent);
    // Only a finished wizard has replaced the data; a cancelled one leaves it as it was.
    if (wizard.exec() == QDialog::Accepted)
        QMessageBox::information(parent, u"提示"_s, u"已清除当前数据！请重启软件。"_s);
    return true;
}

} // namespace quorvel
