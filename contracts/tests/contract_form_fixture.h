#pragma once
// The contract fixture with what the contract form needs besides: rights held
// by ID, contract update types with their reasons (one excluded for the plain
// service), contract terms (one no longer offered), a plain line service, the
// SMS-gateway service 52, a grouping of the customer, and a stored contract
// written straight into its table.
#include "contract_fixture.h"
#include "testing/ActingUser.h"
#include "contracts/contractform/fm_Contract.h"
#include "core/data/dm_Data.h"
#include "core/data/un_DataInterface.h"
#include "held_rights.h"
#include "platform/ui/ui_NullDateTimePicker.h"

#include <QComboBox>
#include <memory>
#include <set>

namespace contractformtest {

using namespace contracttest;

constexpr int LineService = 44;     // Line, plain group 2
constexpr int SmsGateway = 52;      // Line, SMS-gateway group 6
constexpr int StoredContract = 900;
constexpr int NewSale = 201, Upgrade = 202;          // signing reasons
constexpr int Cancelled = 301, Bankrupt = 303;       // disconnection reasons; 303 excluded for service 40
constexpr int LatePayment = 701;                     // late disconnection reason

class ContractFormTest : public ContractDbTest {
protected:
    void SetUp() override
    {
        ContractDbTest::SetUp();
        orvotest::ActAsAdministrator(Db());
        contractstest::RegisterLineWindowClasses();
        FRights = std::make_unique<contractstest::THeldRights>(Held);
        Exec("insert into dbo.Service (serviceID, Description, GroupID, AllocateType, NoOfSipTrunc) values "
             "(44, 'Fibre line', 2, 1, 4), (52, 'Gateway SMS', 6, 1, 0)");
        Exec("delete from dbo.ContractUpdateType");
        Exec("insert into dbo.ContractUpdateType (contractUpdateTypeID, description) values (1, 'New'), (3, 'Discon'), (7, 'Late')");
        Exec("insert into dbo.ContractUpdateSubType (contractUpdateSubTypeID, contractUpdateTypeID, description) values "
             "(201, 1, 'New sale'), (202, 1, 'Upgrade'), (301, 3, 'Cancelled'), (302, 3, 'moved away'), (303, 3, 'Bankrupt'), "
             "(701, 7, 'Late payment')");
        Exec("insert into dbo.ContractUpdateSubTypeExcludedService (ContractUpdateSubTypeID, OutServiceID) values (303, 40)");
        Exec("delete from dbo.ContractTerm");   // these terms in place of those a new database holds
        Exec("insert into dbo.ContractTerm (id, description, months, isActive) values (3, '36 Months', 36, 1), "
             "(4, '24 Months', 24, 1), (5, '11 Months', 11, 1), (9, 'Old 18 Months', 18, 0)");
        Exec("insert into dbo.CustomerEntity (ID, CustID, Description) values (70, 501, 'Head office'), (71, 501, 'Branch')");
    }
    void TearDown() override
    {
        FRights.reset();
        ContractDbTest::TearDown();
    }

    // A stored plain contract of the customer, signed 2024/01/01, with the given columns set besides.
    void StoreContract(const QString& Columns = {}, const QString& Values = {})
    {
        Db().ExecSQL(QStringLiteral("insert into dbo.Contract (ContractID, CustID, OutServiceID, EntityID, SignedDate, SalesDate, "
                                    "NewLineTypeID%1) values (900, 501, 40, 70, '2024-01-01 00:00:00', '2024-01-01 00:00:00', 201%2)")
                         .arg(Columns.isEmpty() ? QString() : QStringLiteral(", ") + Columns,
                              Values.isEmpty() ? QString() : QStringLiteral(", ") + Values));
    }
    static std::unique_ptr<TfmContract> NewForm(int OutServiceID = PlainService)
    {
        std::unique_ptr<TfmContract> f(TfmBasic::Create<TfmContract>());
        f->DataModule()->SetDataMode(TUpdateKind::ukInsert);
        f->SetCustomerID(Customer);
        f->SetEntityID(Grouping);
        if (OutServiceID != -1)
            f->SetOutServiceID(OutServiceID);
        f->DoDataModeAction();
        return f;
    }
    static std::unique_ptr<TfmContract> LoadedForm()
    {
        std::unique_ptr<TfmContract> f(TfmBasic::Create<TfmContract>());
        f->SetID(StoredContract);
        f->DoDataModeAction();
        f->CheckViewPerm();
        return f;
    }
    static QStringList Texts(const QComboBox& Combo)
    {
        QStringList texts;
        for (int i = 0; i < Combo.count(); ++i)
            texts << Combo.itemText(i);
        return texts;
    }
    static void Pick(QComboBox& Combo, int ID) { Combo.setCurrentIndex(Combo.findData(ID)); }
    static void Pick(ui::NullDateTimePicker& Picker, rtl::TDateTime Value)
    {
        Picker.SetDateTime(rtl::ToQDateTime(Value));
        Picker.SetChecked(true);
    }

    std::set<int> Held;

private:
    std::unique_ptr<contractstest::THeldRights> FRights;
};

} // namespace contractformtest
