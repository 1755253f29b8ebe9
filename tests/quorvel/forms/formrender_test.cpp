/*
 * Renders stored sample forms through renderFormToPng and checks the PNG that comes out, or the
 * error and the absence of a file when rendering must fail. The parameterised tests run once per
 * engine from availableEngines(), each on a new FormDatabase filled by storeSampleForms.
 * darkRedPixels counts strongly red pixels, which the layout test uses as evidence that grade
 * buttons were drawn. The missing-form case needs no sample data and runs on SQLite only.
 */
#include "database/database.h"
#include "forms/formrender.h"
#include "sampleforms.h"
#include "formfixture.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::test;

namespace {

int darkRedPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // A pixel counts when red is above 90 while green and blue both stay below 60; the
            // chosen-button colour 0x80,0,0 used by the widget tests passes, since 128 > 90.
            count += c.red() > 90 && c.green() < 60 && c.blue() < 60 ? 1 : 0;
        }
    }
    return count;
}

} // namespace

// Every layout draws to a PNG of the sheet's size plus the preview's margins, with its grade
// buttons visible. Set QUORVEL_FORMS_PICTURES to a folder to keep the pictures.
class FormRenderTest : public ::testing::TestWithParam<DbEngine>
{};

TEST_P(FormRenderTest, EveryLayoutDrawsToPng)
{
    FormDatabase base(GetParam());
    const SampleForms forms = storeSampleForms(base.db());
    QTemporaryDir dir;
    const QString keep = qEnvironmentVariable("QUORVEL_FORMS_PICTURES");
    // Without the variable the pictures go to the temporary folder, which QTemporaryDir removes
    // when the test ends.
    const QString folder = keep.isEmpty() ? dir.path() : keep;
    // mkpath makes sure that a folder given in the variable exists before the first PNG is written
    // there.
    QDir().mkpath(folder);
    const std::pair<const char *, int> layouts[] = {
        {"gbcp", forms.gbcp}, {"gbcp2", forms.gbcp2}, {"bzcp", forms.bzcp}, {"mydc", forms.mydc}, {"mcp", forms.mcp}};
    for (const auto &[name, id] : layouts) {
        const QString path = folder + QStringLiteral("/form-%1.png").arg(QString::fromLatin1(name));
        QString error;
        ASSERT_TRUE(renderFormToPng(base.db(), id, path, &error)) << error.toStdString();
        const QImage image(path);
        ASSERT_FALSE(image.isNull()) << name;
        // 16 is the margin that SheetPreview adds to the sheet width, as the preview test in the
        // widget tests checks, so each picture must be at least 596 pixels wide.
        EXPECT_GE(image.width(), 580 + 16) << name;
        // More than 100 dark red pixels must appear in each picture; it is checked per layout, so
        // a layout that draws no grade buttons fails on its own name.
        EXPECT_GT(darkRedPixels(image), 100) << name;
    }
}

TEST_P(FormRenderTest, AFileThatCannotBeWrittenIsNamed)
{
    FormDatabase base(GetParam());
    const SampleForms forms = storeSampleForms(base.db());
    QTemporaryDir dir;
    // The subfolder is never created, so writing the file must fail, and the error must contain
    // the path in native separators.
    const QString path = dir.filePath(QStringLiteral("no-such-folder/sheet.png"));
    QString error;
    EXPECT_FALSE(renderFormToPng(base.db(), forms.gbcp, path, &error));
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(path))) << error.toStdString();
}

TEST_P(FormRenderTest, AFormTooLargeToDrawIsRefusedAndWritesNothing)
{
    FormDatabase base(GetParam());
    const SampleForms forms = storeSampleForms(base.db());
    // 5000 rows are added in one transaction straight into tb_cpbi under the gbcp form; together
    // with its own seven indicators this is far beyond the 200 indicators that the size test
    // accepts.
    Transaction tx(base.db());
    for (int i = 0; i < 5000; ++i) {
        base.db().execute(QStringLiteral("insert into tb_cpbi (bid, cpgId, cpi, itemnum, ord) values (?, 0, ?, 4, ?)"),
                          {forms.gbcp, QStringLiteral("指标%1").arg(i), 1000 + i});
    }
    tx.commit();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.png"));
    QString error;
    EXPECT_FALSE(renderFormToPng(base.db(), forms.gbcp, path, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("测评表过大"))) << error.toStdString();
    // The size check refuses the form before anything is written, so no file may exist afterwards.
    EXPECT_FALSE(QFile::exists(path));
}

// One instance of each test runs per available engine, and engineName gives each instance its
// name.
INSTANTIATE_TEST_SUITE_P(Engines, FormRenderTest, ::testing::ValuesIn(availableEngines()), engineName);

TEST(FormRender, MissingFormIsAnErrorAndWritesNothing)
{
    FormDatabase base(DbEngine::Sqlite);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("none.png"));
    QString error;
    // Only the schema exists and no form has been stored, so id 42 cannot be found; the call must
    // fail with a non-empty error and create no file.
    EXPECT_FALSE(renderFormToPng(base.db(), 42, path, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
}
