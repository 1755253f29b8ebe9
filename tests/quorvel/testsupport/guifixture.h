#pragma once

#include "modalanswerer.h"
#include "shellfixture.h"

#include "core/credentialstore.h"
#include "database/datamodule.h"
#include "database/helpers/confstore.h"

namespace quorvel::test {

/// A data module over a scratch SQLite database with the schema, for window tests.
class GuiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CredentialStore::setMemoryOnly(true);
        scratch = std::make_unique<ScratchDatabase>(DbEngine::Sqlite);
        createSchema(scratch->db());
        openData();
    }
    void openData()
    {
        data = std::make_unique<TDataM>(false);
        data->adoptMain(scratch->openAnother());
        data->bindCadreSource();
    }
    /// Turns the cadre link on with an unreachable database: units and persons stay on the main
    /// connection, and the link refusals apply.
    void enableUnreachableLink()
    {
        ConfSet(db(), QStringLiteral("Pellmire"), QStringLiteral("启用"), QStringLiteral("1"));
        ConfSet(db(), QStringLiteral("Pellmire"), QStringLiteral("数据库类型"), QStringLiteral("1"));
        ConfSet(db(), QStringLiteral("Pellmire"), QStringLiteral("数据库路径"),
                QStringLiteral("/nonexistent/folder/cadre.db"));
        openData();
    }
    Database &db() { return data->main(); }
    int addPerson(const QString &name, const QString &py = {})
    {
        return int(db().insert(QStringLiteral("tb_cadre"),
                               {QStringLiteral("xm"), QStringLiteral("py"), QStringLiteral("classid")}, {name, py, 0},
                               QStringLiteral("CadreID")));
    }

    std::unique_ptr<ScratchDatabase> scratch;
    std::unique_ptr<TDataM> data;
};

} // namespace quorvel::test
