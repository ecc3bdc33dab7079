#pragma once
// A fresh embedded back-office database per test: every registered schema and
// seed script loaded, the pooled connection definition the program uses
// ("SqlServerPooledForOrvo") pointing at it, and the session connection "DRMQ"
// open on it.
//
//   class MyTest : public OrvoDbTest {};
//   TEST_F(MyTest, X) { Db().ExecSQL("..."); }
//
// Register the database modules (RegisterXxxDatabase()) in the test main
// before RUN_ALL_TESTS; the fixture registers the embedded driver itself.
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "testing/PeopleFixture.h"
#include <gtest/gtest.h>
#include <memory>

namespace orvotest {

inline constexpr const char* PooledDefinitionName = "SqlServerPooledForOrvo";
inline constexpr const char* SessionConnectionName = "DRMQ";

// The same without gtest: lives as long as the object. In memory, or, for a
// database larger than memory's limit, a file in Folder (the caller removes it).
class ScopedFreshDatabase {
public:
    explicit ScopedFreshDatabase(const QString& Folder = {});
    ~ScopedFreshDatabase();
    ScopedFreshDatabase(const ScopedFreshDatabase&) = delete;
    ScopedFreshDatabase& operator=(const ScopedFreshDatabase&) = delete;

    db::Connection& Session() { return *FSession; }
    const QString& DatabaseName() const { return FName; }
    // Another connection on the same database (own session state).
    std::unique_ptr<db::Connection> NewConnection(const QString& name = {});

private:
    QString FName;
    std::unique_ptr<db::Connection> FSession;
};

class KeptProcessState;

// Puts back, at its tear-down (or at its end, when a derived tear-down skips
// this one), every process-wide hook, session and cache the test changed: the
// session and the caches hold this test's database, and a hook set here may
// point into the test's own objects.
class FreshDatabase : public ::testing::Test {
protected:
    FreshDatabase();
    ~FreshDatabase() override;
    void SetUp() override;
    void TearDown() override;
    db::Connection& Db() { return FDb->Session(); }
    ScopedFreshDatabase& Database() { return *FDb; }
    // An open query on the session connection.
    std::unique_ptr<db::Query> Open(const QString& SQL);
    // Persons, users, customers, departments and groups put into this database.
    PeopleFixture People() { return PeopleFixture(Db()); }

private:
    std::unique_ptr<ScopedFreshDatabase> FDb;
    std::unique_ptr<KeptProcessState> FKept;
};

} // namespace orvotest

using OrvoDbTest = orvotest::FreshDatabase;
