/*
 * Drives the statistics item of the event window end to end on a SQLite scratch database. A hook
 * answers the confirmation question, and a modal answerer takes the closing message box. After
 * each answer the test checks the stored results, the resultsChanged signal and the wait window. A
 * small helper can also save pictures of the window and of each message box it shows.
 */
#include "core/credentialstore.h"
#include "core/ui/messages.h"
#include "core/ui/tmesbarform.h"
#include "database/datamodule.h"
#include "database/schema/schemacreator.h"
#include "evaluation/ui/tcpdetailform.h"
#include "modalanswerer.h"
#include "statistics/ui/statisticsitem.h"
#include "statisticsfixture.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

// Saves pictures of the event window and of the message boxes it shows when
// QUORVEL_SCREENSHOT_DIR names a folder, for looking at them.
class Pictures
{
public:
    explicit Pictures(QWidget &window)
        : m_folder(qEnvironmentVariable("QUORVEL_SCREENSHOT_DIR"))
    {
        // Without the variable the window is never shown, so the test draws nothing.
        if (m_folder.isEmpty())
            return;
        window.resize(900, 600);
        window.show();
        QApplication::processEvents();
        window.grab().save(QDir(m_folder).filePath(u"statistics-window.png"_s));
        // Polls every millisecond for a modal message box, because the box runs its own event loop
        // while the test waits. m_last keeps it to one picture per box, and m_count numbers the
        // files.
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (box && box != m_last) {
                m_last = box;
                box->grab().save(QDir(m_folder).filePath(u"statistics-message-%1.png"_s.arg(++m_count)));
            }
        });
        m_timer.start();
    }

private:
    QString m_folder;
    QTimer m_timer;
    QPointer<QMessageBox> m_last;
    int m_count = 0;
};

} // namespace

class StatisticsItemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CredentialStore::setMemoryOnly(true);
        createSchema(scratch.db());
        data.adoptMain(scratch.openAnother());
        data.bindCadreSource();
        addPlannedForm(db(), u"干部表"_s, FormPlan{});
        // One evaluatee on the default one-indicator form, with ballots A from category 1 and C
        // from category 2.
        eventId = addPlannedEvent(db(), u"干部表"_s, {u"张三"_s}, 10);
        addBallots(db(), eventId, 0, {{1, u"A"_s}, {2, u"C"_s}});
        registerStatisticsItem();
        // Records each question's text and returns answerYes, so the test sets the answer before
        // each openItem.
        setQuestionHook([this](QWidget *, const Question &question) {
            questions << question.text;
            return answerYes;
        });
    }
    // The hook captures this, so it is cleared before the fixture is destroyed; the item handler
    // is removed as well, so later tests start without it.
    void TearDown() override
    {
        setQuestionHook({});
        TCpDetailForm::setItemHandler(kStatisticsItem, {});
    }
    Database &db() { return data.main(); }

    ScratchDatabase scratch{DbEngine::Sqlite};
    TDataM data{false};
    int eventId = 0;
    QStringList questions;
    bool answerYes = false;
};

TEST_F(StatisticsItemTest, AsksRunsWithTheWaitWindowAndTellsThePages)
{
    TMesBarForm wait;
    TCpDetailForm window(data, eventId);
    // Counts resultsChanged emissions, so the test can check that only a completed run notifies
    // the pages.
    QSignalSpy changed(&window, &TCpDetailForm::resultsChanged);
    Pictures pictures(window);
    ModalAnswerer answerer;

    // "No" leaves the results as they were.
    window.openItem(kStatisticsItem);
    EXPECT_EQ(questions.value(0), u"是否重新统计得票和得分？"_s);
    EXPECT_EQ(resultValue(db(), eventId, 1, 0, u"ActiveP"_s).toInt(), 0);
    EXPECT_EQ(changed.count(), 0);

    answerYes = true;
    // With "yes" the run counts both ballots, so ActiveP becomes 2.
    window.openItem(kStatisticsItem);
    EXPECT_EQ(resultValue(db(), eventId, 1, 0, u"ActiveP"_s).toInt(), 2);
    EXPECT_DOUBLE_EQ(resultValue(db(), eventId, 1, 5, u"f1"_s).toDouble(), 8.4); // (3 × 10 + 2 × 6) / 5
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(answerer.messages.value(0), u"得票和得分统计完成。"_s);
    EXPECT_FALSE(wait.isVisible()) << "the wait window was closed";
}
