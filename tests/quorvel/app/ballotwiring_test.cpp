/*
 * Builds a full application in a temporary directory: app path, registry file, in-memory
 * credentials and an upgraded schema. It saves an event with one evaluatee on a form and adds an
 * input row for its sheet. It then opens the event window's ballot-input item through the wired
 * main window and checks the dialog it raises and the count it leaves.
 */
#include "app/subsystemwiring.h"
#include "ballots/ui/tcpinputform.h"
#include "core/apppaths.h"
#include "core/credentialstore.h"
#include "core/registry.h"
#include "database/datamodule.h"
#include "evaluation/eventsave.h"
#include "evaluation/sheetassignment.h"
#include "evaluation/ui/tcpdetailform.h"
#include "modalanswerer.h"
#include "shell/ui/tmainform.h"

#include <QTemporaryDir>

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

using namespace quorvel;

// "得票录入" of the event window opens the ballot input window on the event; closing it
// records each sheet's ballot count.
TEST(BallotWiring, TheEventWindowsInputItemOpensTheInputWindow)
{
    QTemporaryDir dir;
    // Paths, registry and credentials all stay inside the temporary directory, and the registry
    // file is reset at the end.
    AppPaths::setAppPath(dir.path());
    setRegistryFile(dir.filePath(QStringLiteral("registry.ini")));
    CredentialStore::setMemoryOnly(true);
    TDataM data(false);
    ASSERT_TRUE(data.connectSingleUser().ok);
    data.upgradeSchema();
    data.bindCadreSource();
    Database &db = data.main();
    db.execute(QStringLiteral("insert into tb_cpb (name, khmethod, btype, mNum, isold) values ('干部表', 1, 4, 10, ?)"),
               {false});
    EventDraft draft;
    draft.event.cpmc = QStringLiteral("2010年度考核");
    draft.event.cplb = QStringLiteral("干部测评");
    draft.event.khDate = QDate(2010, 12, 1);
    draft.formName = QStringLiteral("干部表");
    appendEvaluatees(draft.evaluatees, {{0, QStringLiteral("甲"), 0, 0}}, 10);
    draft.listChanged = true;
    const EventSaveResult saved = saveEvent(db, draft);
    ASSERT_TRUE(saved.outcome.ok);
    // The sheet id is read back from tb_cpby for the saved event.
    const int sheet = db.scalar(QStringLiteral("select cpbyid from tb_cpby where cpid=?"), {saved.eventId}).toInt();
    // One input row for the sheet, which the count checked after the window closes reflects.
    db.execute(QStringLiteral("insert into tb_CPInput (CPID,CPBYID,ord,tbrlb,abcd) values (?,?,1,1,'A')"),
               {saved.eventId, sheet});

    TMainForm mainForm(false, data);
    // Wiring happens before openItem, which raises the ballot input window for the event.
    wireSubsystems(mainForm, data, false);
    TCpDetailForm window(data, saved.eventId);
    int seenSheet = -1;
    QStringList cardReaderCommands;
    test::ModalAnswerer answerer;
    // The input window is accepted once its sheet and menu are read. Any other dialog is rejected
    // so it cannot hold the test up.
    answerer.onDialog = [&seenSheet, &cardReaderCommands](QDialog *dialog) {
        if (auto *input = qobject_cast<TCPInputForm *>(dialog)) {
            seenSheet = input->currentSheet();
            for (const QAction *action : input->cardReaderMenu()->actions())
                cardReaderCommands << action->text();
            input->accept();
        } else {
            dialog->reject();
        }
    };
    window.openItem(QStringLiteral("得票录入"));
    EXPECT_EQ(seenSheet, sheet);
    // The sheet recognition is offered beside the card reader's file and paste.
    EXPECT_EQ(cardReaderCommands,
              QStringList({QStringLiteral("读入文件"), QStringLiteral("粘贴录入"), QStringLiteral("识别答题卡…")}));
    // RevP is 1, matching the single tb_CPInput row inserted for the sheet.
    EXPECT_EQ(db.scalar(QStringLiteral("select RevP from tb_cpby where cpbyid=?"), {sheet}).toInt(), 1);

    // The item handler is set on the class, not on the window, so it is cleared to keep it out of
    // later tests.
    TCpDetailForm::setItemHandler(QStringLiteral("得票录入"), {});
    // closeWithoutQuestion avoids a prompt, and the connections close before the registry file is
    // reset.
    mainForm.closeWithoutQuestion();
    data.closeAll();
    setRegistryFile(QString());
}
