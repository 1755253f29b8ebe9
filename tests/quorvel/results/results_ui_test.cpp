/*
 * Drives the result pages, chart page, chart settings dialog and event window against a
 * nine-evaluatee SQLite event. The tests act through the widgets' accessors, as a user would.
 * Selecting a list row, ticking a person or triggering an action changes what the page's model or
 * chart shows, and the tests check those cells and titles. SetUp makes each tb_CPS value depend on
 * ord and tbr, so every expected cell can be worked out by hand. When an environment variable
 * names a folder, screenshots of each state are saved for visual inspection.
 */
#include "core/credentialstore.h"
#include "database/datamodule.h"
#include "evaluation/ui/tcpdetailform.h"
#include "resultfixture.h"
#include "results/chartsettings.h"
#include "results/ui/bandedheaderview.h"
#include "results/ui/chartpage.h"
#include "results/ui/resultgridview.h"
#include "results/ui/resultpages.h"
#include "results/ui/resultwiring.h"
#include "results/ui/tzbsetform.h"

#include <QAbstractBarSeries>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QHeaderView>
#include <QDir>
#include <QImageReader>
#include <QLineSeries>
#include <QListWidget>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QValueAxis>

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

// Saves a picture of a widget when QUORVEL_SCREENSHOT_DIR names a folder, for looking at it.
void screenshot(QWidget &widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("QUORVEL_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    // Gives the widget a fixed size so the saved pictures are comparable.
    widget.resize(1100, 700);
    widget.show();
    // Lets the pending show, layout and paint events run before grabbing.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    widget.grab().save(QDir(folder).filePath(name));
}

} // namespace

class ResultWindowsTest : public ::testing::Test
{
protected:
    // Nine evaluatees are enough to exceed the chart page's limit of eight compared persons.
    ResultEvent event{DbEngine::Sqlite, numberedNames(9, u"干部"_s)};

    void SetUp() override
    {
        // For example, ord 1 at tbr 0 has I1_1 = 11, I1_2 = 3 and f0 = 8.3, while tbr 5 raises
        // I1_2 to 8.
        for (int ord = 1; ord <= 9; ++ord) {
            for (const int tbr : {0, 1, 2, 5})
                event.setCps(ord, tbr,
                             {{u"I1_1"_s, 10 + ord},
                              {u"I1_2"_s, 3 + tbr},
                              {u"f1"_s, 9.5 - ord * 0.2 + tbr * 0.1},
                              {u"I2_1"_s, 12},
                              {u"I2_3"_s, ord},
                              {u"f2"_s, 8.2 + ord * 0.1},
                              {u"I3_3"_s, 4},
                              {u"f3"_s, 7 + tbr * 0.3},
                              {u"f0"_s, 8.4 - ord * 0.1 + tbr * 0.05},
                              {u"ActiveP"_s, 30}});
        }
    }
};

TEST_F(ResultWindowsTest, SummaryPagesShowTheBandedGridOfTheChosenRaterKind)
{
    SummaryPage votes(event.db(), event.eventId(), SummaryPage::Kind::Votes);
    votes.refresh();
    EXPECT_EQ(votes.raterChooser()->itemText(2), u"领导"_s);
    // The votes page opens on the weighted kind, tbr 5.
    EXPECT_EQ(votes.chosenTbr(), 5);
    ResultGridView *view = votes.gridView();
    EXPECT_EQ(view->model()->rowCount(), 9);
    // Evaluatee 1's I1_1 = 10 + 1 = 11.
    EXPECT_EQ(view->model()->index(0, 4).data().toString(), u"11"_s);
    // Two header lines: the indicator bands over the grade captions.
    const int oneLine = view->fontMetrics().height() + 8;
    EXPECT_EQ(view->horizontalHeader()->sizeHint().height(), 2 * oneLine);
    screenshot(votes, u"results-votes.png"_s);

    votes.raterChooser()->setCurrentIndex(2);
    // setCurrentIndex alone does not emit activated, so the signal is raised by hand, as a user
    // choice would raise it.
    Q_EMIT votes.raterChooser()->activated(2);
    // Index 2 is tbr 1, where I1_2 = 3 + 1 = 4.
    EXPECT_EQ(view->model()->index(0, 5).data().toString(), u"4"_s);

    SummaryPage scores(event.db(), event.eventId(), SummaryPage::Kind::Scores);
    scores.refresh();
    EXPECT_EQ(scores.chosenTbr(), 0); // opens on "全部填表人合计"
    // f1 for ord 2 at tbr 0 = 9.5 − 2 × 0.2 = 9.1.
    EXPECT_EQ(scores.gridView()->model()->index(1, 2).data().toString(), u"9.1"_s);
    // The overall score is the last column: 8.4 − 2 × 0.1 for the second evaluatee.
    EXPECT_EQ(scores.gridView()->model()->headerData(5, Qt::Horizontal).toString(), u"总分"_s);
    EXPECT_EQ(scores.gridView()->model()->index(1, 5).data().toString(), u"8.2"_s);
    screenshot(scores, u"results-scores.png"_s);
}

TEST_F(ResultWindowsTest, RaterChooserListsTheCategoriesInUseOnly)
{
    SummaryPage votes(event.db(), event.eventId(), SummaryPage::Kind::Votes);
    votes.refresh();
    QStringList items;
    for (int i = 0; i < votes.raterChooser()->count(); ++i)
        items << votes.raterChooser()->itemText(i);
    EXPECT_EQ(items, (QStringList{u"全部填表人合计(加权)"_s, u"全部填表人合计"_s, u"领导"_s, u"群众"_s}));

    // A category dropped from the event leaves the chooser; the choice falls back within the list.
    votes.raterChooser()->setCurrentIndex(3);
    // Leaves only one category in use while index 3 (tbr 2) is chosen, and that index no longer
    // exists.
    event.db().execute(u"update tb_cp set tbrlbs=1 where id=?"_s, {event.eventId()});
    votes.refresh();
    EXPECT_EQ(votes.raterChooser()->count(), 3);
    // With three items, the choice ends on index 2, which is tbr 1.
    EXPECT_EQ(votes.chosenTbr(), 1);
}

TEST_F(ResultWindowsTest, FiveDigitCountsAreNotCut)
{
    event.setCps(1, 5, {{u"I1_1"_s, 12345}, {u"I1_2"_s, 67890}});
    SummaryPage votes(event.db(), event.eventId(), SummaryPage::Kind::Votes);
    votes.refresh();
    ResultGridView *view = votes.gridView();
    ASSERT_EQ(view->model()->index(0, 4).data().toString(), u"12345"_s);
    // A column must be at least as wide as the five-digit text plus 12 pixels.
    for (const int column : {4, 5})
        EXPECT_GE(view->columnWidth(column), view->fontMetrics().horizontalAdvance(u"12345"_s) + 12) << column;
    screenshot(votes, u"results-votes-five-digits.png"_s);
}

TEST_F(ResultWindowsTest, IndicatorAndPersonPagesShowTheChosenItem)
{
    IndicatorPage indicator(event.db(), event.eventId());
    indicator.refresh();
    ASSERT_EQ(indicator.indicatorList()->count(), 3);
    EXPECT_EQ(indicator.gridView()->model()->rowCount(), 0);
    // Before any row is chosen, the grid is empty; choosing row 1 (indicator "能") fills it with
    // the nine evaluatees.
    indicator.indicatorList()->setCurrentRow(1);
    EXPECT_EQ(indicator.gridView()->model()->rowCount(), 9);
    // The page defaults to the weighted kind, so the score caption is "加权得分".
    EXPECT_EQ(indicator.gridView()->model()->headerData(5, Qt::Horizontal).toString(), u"加权得分"_s);
    screenshot(indicator, u"results-indicator.png"_s);

    PersonPage person(event.db(), event.eventId());
    person.refresh();
    ASSERT_EQ(person.personList()->count(), 9);
    // Choosing an evaluatee fills one row per indicator.
    person.personList()->setCurrentRow(0);
    EXPECT_EQ(person.gridView()->model()->rowCount(), 3);
    EXPECT_EQ(person.gridView()->model()->index(0, 4).data().toString(), u"11"_s);
    person.percentButton()->setChecked(true);
    // At tbr 0, I1_1 = 11 and I1_2 = 3, so 11 / 14 rounds to 79.
    EXPECT_EQ(person.gridView()->model()->index(0, 4).data().toString(), u"79"_s); // 11 of 14
    screenshot(person, u"results-person.png"_s);
}

TEST_F(ResultWindowsTest, ChartPageComparesAtMostEightAndSavesPictures)
{
    ChartPage page(event.db(), event.eventId());
    QStringList messages;
    // Catches the page's messages instead of showing them, so the refusal text can be checked.
    page.inform = [&messages](const QString &text) { messages << text; };
    EXPECT_EQ(page.kindChooser()->currentIndex(), 0);
    // The single-person chart hides the tick column, since only one person is shown.
    EXPECT_TRUE(page.personList()->isColumnHidden(0));
    EXPECT_EQ(page.chart()->title(), u"干部1同志民主测评线性分析图"_s);
    EXPECT_EQ(page.grid().rows.size(), 3);
    screenshot(page, u"chart-single.png"_s);

    page.chooseKind(ChartKind::WeightedComparison);
    EXPECT_FALSE(page.personList()->isColumnHidden(0));
    for (int row = 0; row < 8; ++row)
        page.setPersonTicked(row, true);
    // Eight ticked persons give nine grid rows.
    EXPECT_EQ(page.grid().rows.size(), 9);
    EXPECT_EQ(page.chart()->title(), u"干部1等8名同志民主测评线性分析比较图"_s);
    // A ninth tick is refused: the message is sent, the box is unticked again, and the series
    // count stays 9.
    page.setPersonTicked(8, true);
    EXPECT_EQ(messages, QStringList{u"最多同时显示8个分析数据"_s});
    EXPECT_EQ(page.personList()->item(8, 0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(page.chart()->series().size(), 9);
    screenshot(page, u"chart-comparison.png"_s);

    page.action(u"柱状图"_s)->trigger();
    // The bar chart holds everything in one bar series, one legend marker per bar set.
    ASSERT_EQ(page.chart()->series().size(), 1);
    EXPECT_NE(qobject_cast<QAbstractBarSeries *>(page.chart()->series().first()), nullptr);
    EXPECT_EQ(page.chart()->axes().size(), 2);
    EXPECT_EQ(page.chart()->legend()->markers().size(), 9);
    page.action(u"X轴文字倾斜"_s)->setChecked(true);
    // The tilt switch is stored in the database as soon as it is ticked.
    EXPECT_TRUE(ChartSwitches::load(event.db()).tiltLabels);
    screenshot(page, u"chart-bars.png"_s);

    event.setCps(1, 0, {{u"f0"_s, 100.25}}); // a number wider than the evaluatee's name
    page.chooseKind(ChartKind::AllPersons);
    EXPECT_EQ(page.chart()->title(), u"干部测评综合得分图"_s);
    // 2 leading columns + one column per evaluatee.
    EXPECT_EQ(page.chartGrid()->columnCount(), 2 + 9);
    // The overall column of the indicator grid (column 5) was hidden; here column 5 is an evaluatee.
    for (int column = 0; column < page.chartGrid()->columnCount(); ++column)
        EXPECT_FALSE(page.chartGrid()->isColumnHidden(column)) << column;
    // Row 3 is the overall score, and column 2 is the first evaluatee.
    ASSERT_EQ(page.chartGrid()->item(3, 2)->text(), u"100.25"_s);
    // Each evaluatee column must fit its widest text, including the 100.25 wider than the name.
    for (int column = 2; column < page.chartGrid()->columnCount(); ++column) {
        const QString widest = page.chartGrid()->item(3, column)->text();
        EXPECT_GE(page.chartGrid()->columnWidth(column), page.fontMetrics().horizontalAdvance(widest) + 12) << column;
    }
    // Bars measure from zero.
    auto *valueAxis = qobject_cast<QValueAxis *>(page.chart()->axes(Qt::Vertical).value(0));
    ASSERT_NE(valueAxis, nullptr);
    EXPECT_DOUBLE_EQ(valueAxis->min(), 0);
    screenshot(page, u"chart-all.png"_s);

    page.action(u"曲线图"_s)->trigger();
    // Switches back to lines first, so the plain comparison is drawn as curves.
    page.chooseKind(ChartKind::PlainComparison);
    page.setPersonTicked(1, true);
    EXPECT_EQ(page.chart()->title(), u"干部2、成员平均分同志民主测评线性分析比较图"_s);
    screenshot(page, u"chart-plain.png"_s);

    QTemporaryDir dir;
    ASSERT_TRUE(page.saveChart(dir.filePath(u"chart.png"_s)));
    // A PNG export is written at a fixed 3508 × 2480 pixels, whatever the widget size.
    EXPECT_EQ(QImageReader(dir.filePath(u"chart.png"_s)).size(), QSize(3508, 2480));
    ASSERT_TRUE(page.saveChart(dir.filePath(u"chart.pdf"_s)));
    QFile pdf(dir.filePath(u"chart.pdf"_s));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // A PDF file starts with the "%PDF" signature.
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
}

TEST_F(ResultWindowsTest, ChartSettingsDialogStoresTheRangeAndAppliesOnTheChart)
{
    {
        // Scoped so the dialog is destroyed after accept, before the stored settings are read
        // back.
        TZbSetForm form(event.db());
        EXPECT_TRUE(form.automaticRangeButton()->isChecked());
        EXPECT_EQ(form.spacingEdit()->value(), 2);
        form.fixedRangeButton()->setChecked(true);
        form.minEdit()->setValue(5);
        form.maxEdit()->setValue(10);
        form.setColour(1, QColor(1, 2, 3));
        screenshot(form, u"tzbsetform.png"_s);
        form.accept();
    }
    // accept writes the range and the colours to the database, where a new dialog finds them.
    const ChartSettings stored = ChartSettings::load(event.db());
    EXPECT_DOUBLE_EQ(stored.min, 5);
    EXPECT_DOUBLE_EQ(stored.max, 10);
    EXPECT_EQ(stored.colours[1], QColor(1, 2, 3));

    TZbSetForm again(event.db());
    EXPECT_TRUE(again.fixedRangeButton()->isChecked());
    EXPECT_EQ(again.maxEdit()->value(), 10);
}

TEST_F(ResultWindowsTest, EventWindowItemsOpenThePagesAndRefreshThemAfterARun)
{
    // Keeps credentials in memory so the test does not touch the real credential store.
    CredentialStore::setMemoryOnly(true);
    TDataM data{false};
    // Gives the data module its own connection to the same scratch database, so writes made
    // through event.db() are visible to it.
    data.adoptMain(event.scratch().openAnother());
    data.bindCadreSource();
    // Installs the page handlers that openItem looks up by caption.
    registerResultPages();
    TCpDetailForm window(data, event.eventId());
    window.openItem(u"得票汇总"_s);
    auto *votes = qobject_cast<SummaryPage *>(window.page(u"得票汇总"_s));
    ASSERT_NE(votes, nullptr);
    EXPECT_EQ(votes->gridView()->model()->index(0, 4).data().toString(), u"11"_s);

    event.setCps(1, 5, {{u"I1_1"_s, 25}});
    // Open pages refresh on this notification, so the changed count 25 shows without reopening the
    // page.
    window.notifyResultsChanged();
    EXPECT_EQ(votes->gridView()->model()->index(0, 4).data().toString(), u"25"_s);

    window.openItem(u"图形分析"_s);
    EXPECT_NE(qobject_cast<ChartPage *>(window.page(u"图形分析"_s)), nullptr);
    screenshot(window, u"event-window-chart.png"_s);
    // The handlers are process-wide, so they are reset to empty for any later test in the same
    // run.
    for (const QString &caption :
         {u"得票汇总"_s, u"得分汇总"_s, u"单项对比"_s, u"单人成绩"_s, u"图形分析"_s, u"测评报告"_s})
        TCpDetailForm::setItemHandler(caption, {});
}
