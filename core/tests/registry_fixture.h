/*
 * Gives registry tests a time they control: the clock lambda reads FNow on each call, so changing
 * FNow moves the registry's time.
 */
#pragma once
// A fresh database with the registry on an injected clock.
#include "core_db_fixture.h"
#include "core/session/un_Default.h"
#include "core/domain/un_Exceptions.h"
#include "core/registry/un_Registry.h"

class RegistryDbTest : public CoreDbTest {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        TOrvoRegistry::SetClock([this] { return FNow; });
    }
    void TearDown() override
    {
        // The registry goes while the database is still up. The clock captures `this`, so it must
        // be replaced before the fixture is destroyed.
        TOrvoRegistry::FreeInstance();
        TOrvoRegistry::SetClock({});
        FinalizeDefaultsUnit();
        CoreDbTest::TearDown();
    }
    static QStringList Descriptions(const IOwnedItemListPtr& list)
    {
        QStringList out;
        for (int i = 0; i < list->Count(); ++i)
            out << IntfCast<IIdentityDescription>(list->Item(i))->getDescription();
        return out;
    }
    TOrvoRegistry& Reg() { return TOrvoRegistry::getInstance(); }
    rtl::TDateTime FNow = rtl::EncodeDateTime(2024, 6, 1, 8, 0, 0, 0);
};
