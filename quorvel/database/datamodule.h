#pragma once

#include "database.h"

#include "core/outcome.h"

#include <functional>
#include <memory>

namespace quorvel {

/// The data module `TDataM`: owns the program's connections for the run. `ADOConnection1` is
/// the program's own database, `ADOCGB` the cadre link, `ADOC2` the import connection.
/// Windows open no connections of their own; they ask the data module.
class TDataM
{
public:
    explicit TDataM(bool netEdition);
    ~TDataM();

    bool netEdition() const { return m_netEdition; }

    /// Single-user edition: creates "DB/cvkh.db" from the empty template when missing (making
    /// the template first when it is missing too) and opens it.
    Outcome connectSingleUser();

    /// Network edition: the connection loop. `askServer` shows the connection dialog and says
    /// whether it was confirmed (the dialog stores what was entered); `inform` shows a message.
    Outcome connectNetwork(const std::function<bool()> &askServer, const std::function<void(const QString &)> &inform);

    /// Uses an already open database as the main connection (tests, the command-line tool).
    void adoptMain(std::unique_ptr<Database> db);

    /// Brings the schema to the current version. Throws DbError when a step whose errors are
    /// not caught fails.
    void upgradeSchema();

    /// Reads the cadre link configuration and decides where units and cadres come from: the
    /// link database when enabled and it opens, the main database otherwise. Never shows
    /// anything.
    void bindCadreSource();

    /// The program's own database (`ADOConnection1`).
    Database &main() { return *m_main; }
    bool hasMain() const { return m_main != nullptr; }
    /// The database units and cadres are read from.
    Database &cadreSource() { return m_link ? *m_link : *m_main; }
    /// The open link connection, or null.
    Database *ADOCGB() { return m_link.get(); }
    /// The import connection of an exported assessment file, opened by the import.
    Database *ADOC2() { return m_import.get(); }
    void setImportConnection(std::unique_ptr<Database> db) { m_import = std::move(db); }

    bool cadreLinkEnabled() const { return m_cadreLinkEnabled; }
    /// Why an enabled cadre link is not in use (empty when it is, or when it is not enabled):
    /// shown once at start-up.
    QString cadreLinkProblem() const { return m_cadreLinkProblem; }
    /// Start-up cannot go on (no database, a failed upgrade, no login): the program ends.
    bool startAborted() const { return m_startAborted; }
    void abortStart() { m_startAborted = true; }

    /// Closes every connection (the program is ending, or the database is replaced).
    void closeAll();

private:
    bool m_netEdition;
    bool m_cadreLinkEnabled = false;
    bool m_startAborted = false;
    QString m_cadreLinkProblem;
    std::unique_ptr<Database> m_main;
    std::unique_ptr<Database> m_link;
    std::unique_ptr<Database> m_import;
};

/// Where the cadre link points, as the link dialog stores it.
struct CadreLinkConfig
{
    bool enabled = false;
    bool isFile = false; // "数据库类型" "1": a database file of this program's kind
    QString filePath;
    QString server;
    QString user;
    QString password;

    static CadreLinkConfig read(const Database &db);
    ConnectionSettings connectionSettings() const;
};

} // namespace quorvel
