/*
 * Builds the first-use wizard: a welcome page, a choice among three ways to set up the data, a
 * folder page, and a finish page. nextId shows the folder page only when linking the local system
 * is chosen, and initializePage presets the folder when that page is entered. Nothing is applied
 * until Finish, where dbinitwizard::applyChoice runs; a failure there keeps the wizard open.
 */
#include "tdbinitform.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWizardPage>

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

QWizardPage *textPage(const QString &title, const QStringList &lines)
{
    // The page is created without a parent; setPage gives the wizard ownership of it.
    auto *page = new QWizardPage;
    page->setTitle(title);
    auto *layout = new QVBoxLayout(page);
    for (const QString &line : lines) {
        auto *label = new QLabel(line, page);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    layout->addStretch();
    return page;
}

} // namespace

TDbInitForm::TDbInitForm(bool netEdition, QWidget *parent)
    : QWizard(parent)
    , m_netEdition(netEdition)
    , m_choices(new QButtonGroup(this))
    , m_folder(new QLineEdit)
{
    setWindowTitle(u"欢迎使用"_s);
    setWizardStyle(QWizard::ClassicStyle);
    // The Back button is shown on the start page as well.
    setOption(QWizard::NoBackButtonOnStartPage, false);
    setButtonText(QWizard::BackButton, u"< 上一步"_s);
    setButtonText(QWizard::NextButton, u"下一步 >"_s);
    setButtonText(QWizard::FinishButton, u"完成"_s);
    setButtonText(QWizard::CancelButton, u"取 消"_s);

    setPage(WelcomePage, textPage(u"欢迎初次使用本软件"_s, {u"如果您是初次使用本软件，本向导将帮助您完成初始化设置。"_s,
                                                            u"点击<下一步>开始使用向导。"_s}));

    auto *choicePage = new QWizardPage;
    choicePage->setTitle(u"是否载入测试数据？"_s);
    auto *choiceLayout = new QVBoxLayout(choicePage);
    const std::pair<QString, DbInitChoice> choices[] = {
        {u"指定连接本机上的《Pellmire系统》"_s, DbInitChoice::LinkLocalCadreSystem},
        {u"使用测试数据了解本软件"_s, DbInitChoice::UseTestData},
        {u"连接《Pellmire系统》网络版"_s, DbInitChoice::LinkNetworkCadreSystem},
    };
    for (const auto &[text, value] : choices) {
        auto *button = new QRadioButton(text, choicePage);
        // Each button's id is its DbInitChoice value, so choice() can cast checkedId() straight
        // back.
        m_choices->addButton(button, static_cast<int>(value));
        choiceLayout->addWidget(button);
    }
    // One button is checked from the start, so the exclusive group always has a checked id to
    // read.
    m_choices->button(static_cast<int>(DbInitChoice::LinkLocalCadreSystem))->setChecked(true);
    choiceLayout->addStretch();
    setPage(ChoicePage, choicePage);

    auto *folderPage = new QWizardPage;
    folderPage->setTitle(u"选择《Pellmire系统》!"_s);
    auto *browse = new QPushButton(u"..."_s, folderPage);
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, QString(), m_folder->text());
        // A cancelled folder dialog returns an empty string, and the field keeps its text.
        if (!folder.isEmpty())
            m_folder->setText(QDir::toNativeSeparators(folder));
    });
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(new QLabel(u"所在目录："_s, folderPage));
    // m_folder, created without a parent, becomes a child of the folder page once this row joins
    // the page's layout. Stretch 1 gives it the spare width.
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(browse);
    auto *folderLayout = new QVBoxLayout(folderPage);
    folderLayout->addLayout(folderRow);
    folderLayout->addStretch();
    setPage(FolderPage, folderPage);

    setPage(FinishPage, textPage(u"向导设置完成!"_s, {u"点击<完成>按钮执行并退出向导。"_s}));
    setStartId(WelcomePage);
}

DbInitChoice TDbInitForm::choice() const
{
    return static_cast<DbInitChoice>(m_choices->checkedId());
}

QString TDbInitForm::cadreFolder() const
{
    // Trimmed and converted back to "/" separators, since the field shows native ones.
    return QDir::fromNativeSeparators(m_folder->text().trimmed());
}

int TDbInitForm::nextId() const
{
    switch (currentId()) {
    case WelcomePage:
        return ChoicePage;
    case ChoicePage:
        // Only linking the local system asks for a folder; the other two choices go straight to
        // the finish page.
        return choice() == DbInitChoice::LinkLocalCadreSystem ? FolderPage : FinishPage;
    case FolderPage:
        return FinishPage;
    default:
        // -1 ends the page sequence, so the finish page is the last one.
        return -1;
    }
}

void TDbInitForm::initializePage(int id)
{
    // The preset replaces the field each time the page is entered by Next, including after going
    // back, so an earlier edit there is lost.
    if (id == FolderPage)
        m_folder->setText(QDir::toNativeSeparators(dbinitwizard::presetCadreSystemFolder()));
    QWizard::initializePage(id);
}

bool TDbInitForm::validateCurrentPage()
{
    if (currentId() == FolderPage) {
        // Only a warning: the wizard goes on, and "完成" decides from the database file.
        const Outcome found = dbinitwizard::checkCadreSystemFolder(cadreFolder());
        // A failed check only shows its message; validation still goes to QWizard's own result.
        if (!found)
            QMessageBox::information(this, u"提示"_s, found.message);
    }
    return QWizard::validateCurrentPage();
}

void TDbInitForm::accept()
{
    // The folder is passed whatever the choice is, and applyChoice decides whether it matters.
    const Outcome applied = dbinitwizard::applyChoice(choice(), cadreFolder());
    if (!applied) {
        QMessageBox::warning(this, u"提示"_s, applied.message);
        // Returning without QWizard::accept keeps the wizard open, so the user can try again or
        // cancel.
        return;
    }
    QWizard::accept();
}

void TDbInitForm::reject()
{
    // The network edition warns that setup is unfinished, but the wizard still closes.
    if (m_netEdition)
        QMessageBox::information(this, u"提示"_s, u"尚未完成初始化!"_s);
    QWizard::reject();
}

} // namespace quorvel
