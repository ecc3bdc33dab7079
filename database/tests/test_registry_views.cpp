// The lists the lookup registry reads, as the client sends them, on a fresh
// database and with rows.
#include "dbengine/EngineApi.h"
#include "testing/FreshDatabase.h"
#include "platform/data/DataSet.h"
#include "platform/data/DatabaseError.h"

namespace {

// Opens the lookup lists and settings procedures through the engine API and checks their columns,
// row counts and output parameters. The table of statements drives the first test through Open,
// which gives every parameter a neutral value so that a list can be read without knowing its
// filters. The later tests insert their own rows, set parameters by name and count what comes
// back. A query needs its SQL set before its parameters and its parameters before Open; a stored
// procedure is prepared before its parameters are touched.
class RegistryViewsTest : public OrvoDbTest {
protected:
    // Opens a statement with its parameters (":SearchColumn" empty, ":SearchText" "%").
    std::unique_ptr<db::Query> Open(const QString& sql)
    {
        // The caller owns the returned query and reads fields and rows from it while it is open.
        auto q = std::make_unique<db::Query>(&Db());
        q->SetSQL(sql);
        // The parameters come from the statement just set, so a list without any, such as the one
        // over dbo.office, skips the loop.
        for (int i = 0; i < q->Params().Count(); ++i) {
            db::Param& p = q->Params()[i];
            // Names are matched without regard to case. Whatever is neither of the two search
            // parameters, such as Inbound, TypeID or DeptID, is cleared to null.
            if (p.Name().compare(QStringLiteral("SearchText"), Qt::CaseInsensitive) == 0)
                p.SetAsString(QStringLiteral("%"));
            else if (p.Name().compare(QStringLiteral("SearchColumn"), Qt::CaseInsensitive) == 0)
                p.SetAsString(QString());
            else
                p.Clear();
        }
        q->Open();
        return q;
    }
};

// One statement with the columns its reader asks for by name. An empty Columns means that the test
// only requires the statement to open and to have at least one field.
struct ListCase {
    const char* Sql;
    std::vector<const char*> Columns;   // read by name; the first column is the ID
};

// Lists with "order by 2" sort by the second column of "select *", so they depend on the order of
// the table's columns as well as on their names.
const ListCase kRegistryLists[] = {
    {"EXEC dbo.spViewDefaults @SearchColumn = :SearchColumn, @SearchText = :SearchText", {"description", "value"}},
    {"select *from dbo.company order by 2",
     {"companyName", "displayAs", "bankName", "bankAccNo", "bankAcctType", "bankBranchName", "bankBranchNo", "statementMsg",
      "vatRegNo", "postalAddress", "logoName", "footerLogoName", "bankLogoName", "bankDespositSlipInfo", "countryId",
      "invoiceId", "telephoneNumber", "emailAddress", "ShortDesc"}},
    {"select * from dbo.office order by 2",
     {"description", "statementMessage", "bankName", "bankAcctNo", "bankAcctType", "bankBranchName", "bankBranchNo", "faxNo",
      "telNo", "opsAdminEmailAddr", "updateUrl", "smtpUrl", "blueChipThreshold"}},
    {"EXEC dbo.spGetCompaniesOffices", {}},
    {"EXEC dbo.spViewCountries @SearchColumn = :SearchColumn, @SearchText = :SearchText",
     {"description", "currencyCode", "currencyDesc", "vatPercent", "mainComparativeTelecomSupplier", "mainCellularTelecomSupplier"}},
    {"EXEC dbo.spViewServiceGroups @SearchColumn = :SearchColumn, @SearchText = :SearchText, @Inbound = :Inbound",
     {"description", "defaultContractLeasCount", "inbound"}},
    {"select * from dbo.service order by description",
     {"Description", "isActive", "AutoLineNo", "AllowSLA", "Billable", "BillInArrears", "Blocked", "CompanyID", "GroupID",
      "ProRataItemisedBill", "ProRataMinMonthlyCharge"}},
    {"exec dbo.spViewPTTs @SearchColumn = :SearchColumn, @SearchText = :SearchText", {"description"}},
    {"exec dbo.spViewTariffTypes @SearchColumn = :SearchColumn, @SearchText = :SearchText", {"description", "pttId"}},
    {"exec dbo.spViewAccountCodeGroups @SearchColumn = :SearchColumn, @SearchText = :SearchText", {"Description"}},
    {"exec dbo.spViewAccountCodes @SearchColumn = :SearchColumn, @SearchText = :SearchText",
     {"groupId", "description", "shortDesc", "billingDate"}},
    {"exec dbo.spViewCustCategoryStatuses @SearchColumn = :SearchColumn, @SearchText = :SearchText",
     {"description", "colour", "CheckCustData"}},
    {"exec dbo.spViewCustomerOrigins @SearchColumn = :SearchColumn, @SearchText = :SearchText", {"description"}},
    {"exec dbo.spViewAccountTypes @SearchColumn = :SearchColumn, @SearchText = :SearchText", {"description"}},
    {"exec dbo.spViewCustTypes @SearchColumn = :SearchColumn, @SearchText = :SearchText", {"description"}},
    {"select *from dbo.custProfilePrecedence order by 1", {"freqCSCalls", "precedence", "serviceCallTaskDueDays"}},
    {"exec dbo.spViewCustProfileBusinesses @SearchColumn = :SearchColumn, @SearchText = :SearchText",
     {"description", "custProfilePrecedenceId"}},
    {"exec dbo.spViewCustProfileVolumes @SearchColumn = :SearchColumn, @SearchText = :SearchText",
     {"description", "custProfilePrecedenceId"}},
    {"exec dbo.spViewCustStrategyTypes", {"description"}},
    {"exec dbo.spViewTelephoneTypes @SearchColumn = :SearchColumn, @SearchText = :SearchText", {"description"}},
    {"exec dbo.spViewStockClassifications @SearchColumn = :SearchColumn, @SearchText = :SearchText", {"description"}},
    {"select * from dbo.custContactLoginStatus order by 2", {"description"}},
    {"exec dbo.spViewChargeInterestTypes @SearchColumn = :SearchColumn, @SearchText = :SearchText", {"description"}},
    {"exec dbo.spViewContractUpdateDetails @SearchColumn = :SearchColumn, @SearchText = :SearchText, @TypeID = :TypeID",
     {"typeDescription", "subTypeId", "subTypeDescription"}},
    {"exec dbo.spViewDepartments", {"DeptID", "Department"}},
    {"exec dbo.spViewDeptContacts @DeptID = :DeptID", {"contactID", "ContactName"}},
    {"select*from dbo.CPAConsumerType order by Description", {}},
    // The person identity-number type picker.
    {"select id, Description from dbo.PersonIdNumberType order by Description", {"Description"}},
};

} // namespace

TEST_F(RegistryViewsTest, AFreshDatabaseAnswersEveryListWithItsColumns)
{
    for (const ListCase& list : kRegistryLists) {
        SCOPED_TRACE(list.Sql);
        std::unique_ptr<db::Query> q;
        // An ASSERT, because q stays null when Open throws and the checks below would dereference
        // it. The column checks are EXPECTs, so one run reports every missing column of a list.
        ASSERT_NO_THROW(q = Open(QString::fromLatin1(list.Sql)));
        // The field count comes from the result's shape and not from its rows, so the check holds
        // for a list that is still empty.
        EXPECT_GE(q->FieldCount(), 1);
        for (const char* column : list.Columns)
            EXPECT_NE(q->FindField(QString::fromLatin1(column)), nullptr) << column;
    }
}

TEST_F(RegistryViewsTest, NestedListsComeBackWithTheirParentsColumns)
{
    // Removes whatever types are there already, so that IDs 1 and 2 are free and the count below
    // depends on this test's rows.
    Db().ExecSQL(QStringLiteral("delete from dbo.ContractUpdateType"));
    Db().ExecSQL(QStringLiteral("insert into dbo.ContractUpdateType (contractUpdateTypeID, description) values (1, 'Upgrade'), (2, 'Move')"));
    Db().ExecSQL(QStringLiteral("insert into dbo.ContractUpdateSubType (contractUpdateSubTypeID, contractUpdateTypeID, description) "
                                "values (10, 1, 'Handset'), (11, 1, 'Tariff'), (20, 2, 'Address')"));
    // Open leaves TypeID null, and null means every type: two subtypes of Upgrade and one of Move
    // make three rows.
    auto q = Open(QStringLiteral("exec dbo.spViewContractUpdateDetails @SearchColumn = :SearchColumn, @SearchText = :SearchText, "
                                 "@TypeID = :TypeID"));
    ASSERT_EQ(q->RecordCount(), 3);
    // Move comes first although its ID, 2, is the higher one, so the list is not sorted by type
    // ID. Its only subtype is Address.
    EXPECT_EQ(q->Fields(0).AsInteger(), 2);
    EXPECT_EQ(q->FieldByName(QStringLiteral("subTypeDescription")).AsString(), QStringLiteral("Address"));

    Db().ExecSQL(QStringLiteral("insert into dbo.GroupService (GroupID, description, inbound) values (1, 'Cellular', 1), "
                                "(2, 'Fixed', 0), (3, 'Data', 1)"));
    // Counts the service groups for one value of the Inbound filter. Open is no use here, since it
    // would always clear that parameter.
    auto groups = [&](const QVariant& inbound) {
        db::Query g(&Db());
        g.SetSQL(QStringLiteral("EXEC dbo.spViewServiceGroups @SearchColumn = :SearchColumn, @SearchText = :SearchText, "
                                "@Inbound = :Inbound"));
        g.ParamByName(QStringLiteral("SearchColumn")).SetAsString(QString());
        g.ParamByName(QStringLiteral("SearchText")).SetAsString(QStringLiteral("%"));
        // An invalid QVariant becomes null, while false is a valid value and is sent as false. The
        // two must not be confused: false selects one group, null selects all three.
        if (inbound.isValid())
            g.ParamByName(QStringLiteral("Inbound")).SetAsBoolean(inbound.toBool());
        else
            g.ParamByName(QStringLiteral("Inbound")).Clear();
        g.Open();
        return g.RecordCount();
    };
    // Groups 1 and 3 are inbound and group 2 is not, which gives 2 and 1; without a filter the
    // count is 3.
    EXPECT_EQ(groups(true), 2);
    EXPECT_EQ(groups(false), 1);
    EXPECT_EQ(groups(QVariant()), 3);
}

TEST_F(RegistryViewsTest, SearchColumnsAreMappedAndTextIsBound)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.CustomerOrigin (CustomerOriginID, description) values (1, 'Referral'), (2, 'Web')"));
    // Returns how many origins match the text in the given column. Both go in as parameters, so
    // any difference in treatment comes from the procedure itself.
    auto count = [&](const QString& column, const QString& text) {
        db::Query q(&Db());
        q.SetSQL(QStringLiteral("exec dbo.spViewCustomerOrigins @SearchColumn = :SearchColumn, @SearchText = :SearchText"));
        q.ParamByName(QStringLiteral("SearchColumn")).SetAsString(column);
        q.ParamByName(QStringLiteral("SearchText")).SetAsString(text);
        q.Open();
        return q.RecordCount();
    };
    // The lower-case pattern finds "Referral", so the match ignores case, and the column is
    // accepted as "Description" here and as "description" in the next call.
    EXPECT_EQ(count(QStringLiteral("Description"), QStringLiteral("ref%")), 1);
    // The quote and the condition are searched for as plain text and match nothing. Were the text
    // made part of the statement, the condition could let both rows through.
    EXPECT_EQ(count(QStringLiteral("description"), QStringLiteral("' or 1=1 --")), 0);
    // A column name cannot be bound as a value, so the procedure has to recognise it. An
    // expression that merely contains a known column name raises an error.
    EXPECT_THROW(count(QStringLiteral("1=1 or description"), QStringLiteral("%")), db::EDatabaseError);
}

TEST_F(RegistryViewsTest, SettingsProceduresFindKeysWithoutRegardToCase)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.Defaults (DefaultID, description, Value) values (7, 'VATRate', '15'), (8, 'Empty', null)"));
    // One prepared procedure serves all three keys, so values from one round are still in its
    // parameters when the next begins.
    db::StoredProc sp(&Db());
    sp.SetStoredProcName(QStringLiteral("dbo.spGetDefaultValue"));
    sp.Prepare();
    // An invalid QVariant stands for an expected null. "Empty" has a row whose Value is null and
    // "Missing" has no row; the procedure answers both alike and raises no error.
    const struct { const char* Key; QVariant Value; } cases[] = {{"vatrate", QStringLiteral("15")}, {"Empty", QVariant()}, {"Missing", QVariant()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Key);
        sp.ParamByName(QStringLiteral("@Description")).SetAsString(QString::fromLatin1(c.Key));
        // Clears the output of the previous key. Without this the 15 found for "vatrate" could
        // still be there when "Empty" is checked.
        sp.ParamByName(QStringLiteral("@Value")).Clear();
        sp.ExecProc();
        EXPECT_EQ(sp.ParamByName(QStringLiteral("@Value")).IsNull(), !c.Value.isValid());
        // The text is compared only where one is expected; for the two null cases the IsNull check
        // above is the whole test.
        if (c.Value.isValid()) {
            EXPECT_EQ(sp.ParamByName(QStringLiteral("@Value")).AsString(), c.Value.toString());
        }
    }
    db::StoredProc id(&Db());
    id.SetStoredProcName(QStringLiteral("dbo.spGetDefaultID"));
    id.Prepare();
    // Stored as "VATRate" and asked for in capitals, so the lookup of the ID ignores case just as
    // that of the value does.
    id.ParamByName(QStringLiteral("@Description")).SetAsString(QStringLiteral("VATRATE"));
    id.ExecProc();
    EXPECT_EQ(id.ParamByName(QStringLiteral("@ID")).AsInteger(), 7);
}

TEST_F(RegistryViewsTest, BillingMonthBatchesAreTheNewestCurrentAndClosedMonths)
{
    // Two months are closed and one is current. With January and February both closed, the
    // procedure has to pick the later one, February, and must not take the open March.
    Db().ExecSQL(QStringLiteral("insert into dbo.AccountCode (accID, groupId, description, shortDesc, billingDate, isCurrent, closedOff) "
                                "values (1, 1, 'Jan', 'JAN24', '2024-01-31', 0, 1), (2, 1, 'Feb', 'FEB24', '2024-02-29', 0, 1), "
                                "(3, 1, 'Mar', 'MAR24', '2024-03-31', 1, 0)"));
    const struct { const char* Proc; int AccID; const char* Short; } cases[] = {
        {"dbo.spGetCurrentMonthBatch", 3, "MAR24"}, {"dbo.spGetLastClosedOffMonthBatch", 2, "FEB24"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Proc);
        // A new object for each procedure, so no parameter value from the first can pass for a
        // result of the second.
        db::StoredProc sp(&Db());
        sp.SetStoredProcName(QString::fromLatin1(c.Proc));
        sp.Prepare();
        sp.ExecProc();
        EXPECT_EQ(sp.ParamByName(QStringLiteral("@AccID")).AsInteger(), c.AccID);
        EXPECT_EQ(sp.ParamByName(QStringLiteral("@ShortDesc")).AsString(), QString::fromLatin1(c.Short));
    }
}
