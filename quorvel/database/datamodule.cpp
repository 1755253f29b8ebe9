/*
 * Owns the program's connections for one run and sets them up in order. connectSingleUser or
 * connectNetwork opens the main database, and upgradeSchema brings its schema up to date.
 * bindCadreSource then reads the link settings stored in that database and decides whether units
 * and cadres come from a second connection. Every step after opening dereferences the main
 * connection, so opening must succeed first. m_startAborted records whether start-up can go on,
 * and closeAll drops all three connections, after which main() must not be called.
 */
#include "datamodule.h"

#include "dberror.h"
#include "helpers/confstore.h"
#include "schema/schemacreator.h"
#include "serverlogin.h"
#include "upgrade/schemaupgrade.h"

#include "core/apppaths.h"
#include "core/credentialstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quorvel {

namespace {

const QString kLinkGroup = QStringLiteral("Pellmire");

} // namespace

TDataM::TDataM(bool netEdition)
    : m_netEdition(netEdition)
{
}

TDataM::~TDataM() = default;

Outcome TDataM::connectSingleUser()
{
    const QString databaseFile = AppPaths::databaseFile();
    QString error;
    // An existing file is opened as it is. Only a missing one is first made from the empty
    // template, and if that fails, start-up is aborted with the copy's error.
    if (!QFileInfo::exists(databaseFile) && !copyEmptyTemplateTo(AppPaths::emptyTemplateFile(), databaseFile, &error)) {
        m_startAborted = true;
        return Outcome::refused(error);
    }
    m_main = Database::open(ConnectionSettings::sqlite(databaseFile), &error);
    m_startAborted = m_main == nullptr;
    if (m_startAborted)
        return Outcome::refused(
            QStringLiteral("无法打开数据库文件 %1：\n%2").arg(QDir::toNativeSeparators(databaseFile), error));
    return Outcome::success();
}

Outcome TDataM::connectNetwork(const std::function<bool()> &askServer,
                               const std::function<void(const QString &)> &inform)
{
    ServerLogin login = ServerLogin::fromSettings();
    QString error;
    const auto attempt = [&]() {
        // This reads login each time it runs, so a retry after the dialog uses what the dialog
        // stored. The main database on the server is named cvkh.
        m_main = Database::open(login.settingsFor(QStringLiteral("cvkh")), &error);
        return m_main != nullptr;
    };
    // The address always has a value here ("." at least), so the first pass tries it before
    // asking; after a failed dialog entry the dialog comes back without a silent retry.
    bool tryStored = !login.server.isEmpty();
    while (!m_main) {
        if (tryStored && !attempt())
            inform(QStringLiteral("服务器未启动或连接失败,请重新输入数据库服务器地址"));
        if (m_main)
            break;
        // Cancelling the dialog ends start-up with a refusal whose text is empty.
        if (!askServer()) {
            m_startAborted = true;
            return Outcome::refused(QString());
        }
        login = ServerLogin::fromSettings();
        if (!attempt()) {
            inform(QStringLiteral("连接失败,请重新输入数据库服务器地址"));
            tryStored = false;
        }
        m_startAborted = false;
    }
    m_startAborted = false;
    return Outcome::success();
}

void TDataM::adoptMain(std::unique_ptr<Database> db)
{
    m_main = std::move(db);
    // A null database marks start-up as aborted, just as a failed open does.
    m_startAborted = m_main == nullptr;
}

void TDataM::upgradeSchema()
{
    runSchemaUpgrade(*m_main);
}

CadreLinkConfig CadreLinkConfig::read(const Database &db)
{
    CadreLinkConfig config;
    // Any stored text other than "1" leaves the link disabled, and in the next line makes it a
    // server link.
    config.enabled = ConfGet(db, kLinkGroup, QStringLiteral("启用")) == u"1";
    config.isFile = ConfGet(db, kLinkGroup, QStringLiteral("数据库类型")) == u"1";
    config.filePath = ConfGet(db, kLinkGroup, QStringLiteral("数据库路径"));
    config.server = ConfGet(db, kLinkGroup, QStringLiteral("服务器"));
    config.user = ConfGet(db, kLinkGroup, QStringLiteral("登录用户"));
    config.password = CredentialStore::read(QString::fromUtf16(credentialkeys::LinkPassword));
    if (config.password.isEmpty()) // databases configured before passwords left tb_conf
        config.password = ConfGet(db, kLinkGroup, QStringLiteral("登录口令"));
    return config;
}

ConnectionSettings CadreLinkConfig::connectionSettings() const
{
    // A file link ignores the server, user and password.
    if (isFile)
        return ConnectionSettings::sqlite(filePath);
    ServerLogin login{server, user, password};
    return login.settingsFor(QStringLiteral("cvcadre"));
}

void TDataM::bindCadreSource()
{
    // These are cleared first, so a repeated call never keeps an earlier link or message when the
    // link is now disabled or fails.
    m_link.reset();
    m_cadreLinkProblem.clear();
    const CadreLinkConfig config = CadreLinkConfig::read(*m_main);
    m_cadreLinkEnabled = config.enabled;
    if (!config.enabled)
        return;
    QString error;
    // The link's dialect takes the main connection's date, so ages computed on either connection
    // count to the same day.
    m_link = Database::open(config.connectionSettings(), &error, m_main->dialect().today());
    if (m_link) {
        // A database without the unit and person tables (an empty or foreign file) would fail
        // every list later; it is not used.
        try {
            for (const char *table : {"tb_department", "tb_cadre", "tb_cadre_node"}) {
                if (!m_link->tableExists(QString::fromLatin1(table))) {
                    error = QStringLiteral("数据库中没有单位和干部信息表 %1").arg(QString::fromLatin1(table));
                    break;
                }
            }
        } catch (const DbError &e) {
            // A failing table check drops the link and reports the engine's message instead of
            // ending start-up.
            error = e.message();
        }
        if (!error.isEmpty())
            m_link.reset();
    }
    // A link that cannot be used leaves units and cadres on the main connection.
    if (!m_link)
        m_cadreLinkProblem = QStringLiteral("未能使用Pellmire系统的数据库，单位和干部信息取自本系统的数据库。\n原因：")
                             + (error.isEmpty() ? QStringLiteral("无法打开数据库") : error);
}

void TDataM::closeAll()
{
    m_import.reset();
    m_link.reset();
    m_main.reset();
}

} // namespace quorvel
