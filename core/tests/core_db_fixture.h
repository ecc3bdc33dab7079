#pragma once
// A fresh embedded database with the core subsystem's tables and procedures,
// the session connection "DRMQ" open on it.
#include "dbengine/EngineApi.h"
#include "database/BackOfficeDatabase.h"
#include "testing/FreshDatabase.h"
#include "core/domain/un_DomainObjectFactory.h"

class CoreDbTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        RegisterBackOfficeDatabase();
        TOrvoDomainObjectFactory::RegisterCoreDomainClasses();
        OrvoDbTest::SetUp();
    }
    QVariant Scalar(const QString& sql, const QVariantList& values = {}) { return Db().ExecSQLScalar(sql, values); }
    int AuditCount() { return Scalar(QStringLiteral("select count(*) from dbo.Audit")).toInt(); }
};
