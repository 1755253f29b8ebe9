/*
 * Gives each parameterised test a fresh scratch database with the program's schema, built in
 * SetUp, and small writers for people and their unit placements. PrintTo makes gtest print QString
 * values as quoted text in failure messages. s turns a UTF-16 literal into a QString.
 */
#pragma once

#include "database/database.h"
#include "database/schema/schemacreator.h"
#include "testdatabase.h"

#include <QDate>

#include <gtest/gtest.h>

#include <memory>

#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace quorvel::test {

/// A scratch database of one engine with the program's schema, and small writers for fixtures.
class ShellTest : public ::testing::TestWithParam<DbEngine>
{
protected:
    void SetUp() override
    {
        scratch = std::make_unique<ScratchDatabase>(GetParam());
        createSchema(scratch->db());
    }
    Database &db() { return scratch->db(); }

    int addPerson(const QString &name, QDate birth = {}, int classid = 0, const QString &py = {})
    {
        // Returns the new CadreID from the insert, and fills xrz with "post-" followed by the
        // name.
        return int(db().insert(QStringLiteral("tb_cadre"),
                               {QStringLiteral("xm"), QStringLiteral("csny"), QStringLiteral("classid"),
                                QStringLiteral("py"), QStringLiteral("xrz")},
                               {name, birth.isValid() ? QVariant(birth) : QVariant(QMetaType::fromType<QDate>()),
                                classid, py, QStringLiteral("post-") + name},
                               QStringLiteral("CadreID")));
    }
    void place(int cadreId, int unitId, int order)
    {
        // Links a person to a unit with an ordering value; no check is made that either id exists.
        db().execute(QStringLiteral("insert into tb_cadre_node (ZwCadreID,dwID,zwOrder) values (?,?,?)"),
                     {cadreId, unitId, order});
    }
    int count(const QString &sql, const QVariantList &params = {}) { return db().scalar(sql, params).toInt(); }

    std::unique_ptr<ScratchDatabase> scratch;
};

inline QString s(const char16_t *text)
{
    return QString::fromUtf16(text);
}

} // namespace quorvel::test
