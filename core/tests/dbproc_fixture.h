/*
 * Lets tests run SQL directly: SetUp stores the address of the base class's connection in Main,
 * and the helpers go through it, so they work only after SetUp.
 */
#pragma once
// The shared fresh-database fixture with the session connection at hand.
#include "dbengine/EngineApi.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "testing/FreshDatabase.h"
#include "core/data/un_dbProcedures.h"
#include <gtest/gtest.h>
#include <memory>

class DbprocDatabaseTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        Main = &Db();
    }

    // A query on the session connection.
    std::unique_ptr<db::Query> Q(const QString& sql)
    {
        // Only the text is set; the test opens or executes the query itself.
        auto q = std::make_unique<db::Query>(Main);
        q->SetSQL(sql);
        return q;
    }
    QVariant Scalar(const QString& sql, const QVariantList& values = {}) { return Main->ExecSQLScalar(sql, values); }
    // `table` is pasted into the statement as written, so it may carry a schema prefix.
    int Count(const QString& table) { return Scalar(QStringLiteral("select count(*) from ") + table).toInt(); }

    db::Connection* Main = nullptr;
};
