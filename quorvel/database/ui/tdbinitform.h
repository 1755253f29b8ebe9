#pragma once

#include "database/upgrade/databaseinitwizard.h"

#include <QWizard>

class QButtonGroup;
class QLineEdit;

namespace quorvel {

/// The first-use wizard "欢迎使用": welcome, the choice of data, the cadre system's folder (only
/// for the first choice) and the finish page. "完成" stores the choice (dbinitwizard::applyChoice).
class TDbInitForm : public QWizard
{
    Q_OBJECT

public:
    enum PageId { WelcomePage, ChoicePage, FolderPage, FinishPage };

    explicit TDbInitForm(bool netEdition, QWidget *parent = nullptr);

    DbInitChoice choice() const;
    QString cadreFolder() const;

    int nextId() const override;
    bool validateCurrentPage() override;
    void accept() override;
    void reject() override;

protected:
    void initializePage(int id) override;

private:
    bool m_netEdition;
    QButtonGroup *m_choices;
    QLineEdit *m_folder;
};

} // namespace quorvel
