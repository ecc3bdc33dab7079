// The program as the tests start it (the subsystems linked in): what its
// start table leaves in place for everything that runs after it.
#include "app/tests/ProgramSuite.h"
#include "billing/paymenttypes/un_PaymentTypes.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "parties/groupings/fr_SelectEntity.h"
#include "parties/groupings/un_EntityDescription.h"
#include <QRegularExpression>
#include <cxxabi.h>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// Starts the program once for the whole suite and checks what the start leaves behind. While it
// starts, a callback is told the name of each step and, at one of them, keeps the shared "other"
// entry in a static pointer that the last test compares with the entry handed out later. The other
// tests read the domain object factory: its interface map is held against a table of GUIDs and
// class names, and an interface outside the map has to fail with an exact message. The static
// pointer is filled before the first test and let go before the base class tears the program down.
class StartTable : public apptest::ProgramSuite {
protected:
    // GoogleTest calls this once, before the first test of the suite, so what the callback stores
    // is there for all of them.
    static void SetUpTestSuite()
    {
        // The row after the select-entity unit: what every picker made from here on shows.
        StartProgram([](const QString& step) {
            // The step is matched by its exact name. If that name changes, the pointer stays null
            // and the last test fails at its first assertion. The entry is taken in the middle of
            // the start, because the test is about its existence at that point and not only at the
            // end.
            if (step == QStringLiteral("init un_DomainObjectFactory"))
                OtherAtTheNextRow = TfrSelectEntity::OtherEntity();
        });
    }
    // Also runs once, after the last test.
    static void TearDownTestSuite()
    {
        // Let go before the base's teardown; a static member would otherwise hold the object until
        // the process ends.
        OtherAtTheNextRow.reset();
        ProgramSuite::TearDownTestSuite();
    }
    // Owning the entry, and not just noting its address, keeps it alive, so a later object cannot
    // turn up at the same address and pass for it. Being static, it can be set from the callback
    // without a capture.
    static inline std::shared_ptr<const TOrvoEntityDescription> OtherAtTheNextRow;
};

// The class a map entry constructs, by name ("TOrvoCustomer" of OrvoClassOf<TOrvoCustomer>).
QString ClassNameOf(const TOrvoPersistentObjectClass& AClass)
{
    // Set to 0 by a successful demangling; with another value the text stays empty and so does the
    // result.
    int status = 0;
    // target_type() gives the type of the callable held inside, whose name is mangled. With null
    // for the buffer, __cxa_demangle allocates the result with malloc, and the caller has to
    // release it.
    char* plain = abi::__cxa_demangle(AClass.target_type().name(), nullptr, nullptr, &status);
    const QString text = status == 0 ? QString::fromLatin1(plain) : QString();
    // The text was copied into a QString above, so the buffer can go. After a failed demangling
    // the pointer is null, which free() accepts.
    std::free(plain);
    // Finds the template argument anywhere in the text and drops its namespaces:
    // "OrvoClassOf<a::b::TOrvoBank>" gives "TOrvoBank". The ">" has to follow the name directly,
    // so an argument that is itself a template does not match.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("OrvoClassOf<(?:\\w+::)*(\\w+)>")).match(text);
    // Without a match the whole demangled text is returned, so a failed comparison shows what the
    // entry really holds.
    return m.hasMatch() ? m.captured(1) : text;
}

// Checks the map from two sides: its full contents against the table, then a lookup by GUID for
// each table row.
TEST_F(StartTable, TheInterfaceMapHoldsItsSeventyOneEntriesEachWithItsGuidAndClass)
{
    const struct {
        // Only labels a failed lookup; the interface's name is not compared with anything.
        const char* Interface;
        // Written in braces and capitals, because the held GUIDs are brought to that form before
        // the texts are compared. In small letters the lookup would still work but the list
        // comparison would fail.
        const char* Guid;
        // Compared letter for letter with the name of the C++ class, so spellings such as
        // TOrvoTasksubCategory have to follow the class and not the interface.
        const char* Class;
    } entries[] = {
        {"IOrvoPersistentObject", "{1A817825-964B-4EF2-9F51-06314ACB8919}", "TOrvoID"},
        {"IOrvoPersistentObject", "{1A817825-964B-4EF2-9F51-06314ACB8919}", "TOrvoID"},
        {"IOrvoAccountCode", "{CF9292EB-3791-46BC-B966-7211C893AE51}", "TOrvoAccountCode"},
        {"IOrvoAccountCodeGroup", "{912F0ADD-4D1E-497F-B968-478574557F47}", "TOrvoAccountCodeGroup"},
        {"IOrvoAccountType", "{E60E4576-2034-4B11-B2C2-AC13B499F635}", "TOrvoAccountType"},
        {"IOrvoAdditionalAccount", "{A7B238D8-F3FB-48D2-8280-FCE240B3D980}", "TOrvoAdditionalAccount"},
        {"IOrvoBank", "{6223E1E9-C671-463A-BF72-65CE04D36D22}", "TOrvoBank"},
        {"IOrvoBankAccountType", "{05FC4916-DDFF-43D3-AD48-5DA31D405A72}", "TOrvoBankAccountType"},
        {"IOrvoBill", "{32FEAD6B-9B96-4301-AC53-F6FE8421B71C}", "TOrvoBill"},
        {"IOrvoCallType", "{B0559A1F-6B27-48A7-8EB1-1539F600245A}", "TOrvoCallType"},
        {"IOrvoCompany", "{8CCF89ED-7545-4D19-A2E3-637A87E93B67}", "TOrvoCompany"},
        {"IOrvoContract", "{65FCEE57-6E2D-4603-B5A4-AEEF7F83BB3B}", "TOrvoContract"},
        {"IOrvoContractUpdateTypes", "{75B7043E-0C55-4198-951D-DD3FB136EEBC}", "TOrvoContractUpdateTypes"},
        {"IOrvoCountry", "{A6C42CED-0805-4150-9CAB-2BB335632DC7}", "TOrvoCountry"},
        {"IOrvoCustAdjustment", "{4591BB1F-A322-4E2E-9E07-A0A0F7690378}", "TOrvoCustAdjustment"},
        {"IOrvoCustAttachment", "{A6967AC3-60D8-4669-928C-29395E2223F2}", "TOrvoCustAttachment"},
        {"IOrvoCustCategoryStatus", "{5EF003E4-99E3-4134-B98B-8085236E4982}", "TOrvoCustCategoryStatus"},
        {"IOrvoCustContact", "{0F5CDBD0-3228-45E0-90D7-93037DBA9CEB}", "TOrvoCustContact"},
        {"IOrvoCustContactTelephoneNo", "{1B56D2C7-193B-4E71-9D48-2ACB947F9C31}", "TOrvoCustContactTelephoneNo"},
        {"IOrvoCustContactProfileDataItem", "{7C4A5106-DA4A-4CBF-A3E9-1A911985E7A6}", "TOrvoCustContactProfileDataItem"},
        {"IOrvoCustCreditNote", "{545CDAF4-A96E-4D8A-A8A3-7238C60D33EF}", "TOrvoCustCreditNote"},
        {"IOrvoCustGroup", "{4C4A77AC-ECCD-4F65-87CD-71BE4363F1B2}", "TOrvoCustGroup"},
        {"IOrvoCustInvoice", "{BE9907A7-B114-4635-927D-F220C25BC6DC}", "TOrvoCustInvoice"},
        {"IOrvoCustOrigin", "{99DF8912-0248-4CF7-828E-043D4E1A95B0}", "TOrvoCustOrigin"},
        {"IOrvoCustomer", "{8118591C-3BB7-4596-B56D-1D0D84E32722}", "TOrvoCustomer"},
        {"IOrvoCustPayment", "{8DB3E6A8-5567-4986-9811-3C08F2A24230}", "TOrvoCustPayment"},
        {"IOrvoCustProfileBusiness", "{8A12A413-5B07-4954-A6D8-4B60E80447F6}", "TOrvoCustProfileBusiness"},
        {"IOrvoCustProfileDataItem", "{17000988-2519-4A73-ACD9-49D3DF198EA6}", "TOrvoCustProfileDataItem"},
        {"IOrvoCustProfileVolume", "{D3EC09F9-1558-44E1-A477-8E9D2BB78C2C}", "TOrvoCustProfileVolume"},
        {"IOrvoCustType", "{CECB637E-A199-4D78-9DE4-6EED66CF2B58}", "TOrvoCustType"},
        {"IOrvoCustUsageTracking", "{E08ACF40-4232-475A-9A61-F976A121974F}", "TOrvoCustUsageTracking"},
        {"IOrvoDefault", "{F2AB0F0F-677B-4610-9775-43E377E9BF64}", "TOrvoDefault"},
        {"IOrvoHolidayDescription", "{F81FB729-760E-4957-B8D6-7870596A4B19}", "TOrvoHolidayDescription"},
        {"IOrvoHoliday", "{6197E3F8-2793-444B-AA8E-0D212CF6E344}", "TOrvoHoliday"},
        {"IOrvoInventory", "{D183D139-C15C-4F50-992A-E0A5FBC322B7}", "TOrvoInventory"},
        {"IOrvoInventoryTran", "{D610AF02-07A2-4FC3-8FC2-12B696BD2F00}", "TOrvoInventoryTran"},
        {"IOrvoInventoryTranEntry", "{63DF1C67-320D-4BD2-995C-D826A3DF4D87}", "TOrvoInventoryTranEntry"},
        {"IOrvoInventoryTranEntryDesc", "{AAE3A65A-AE1C-410A-B952-D018BD5ED977}", "TOrvoInventoryTranEntryDesc"},
        {"IOrvoInvoice", "{DD940AA7-4C63-4A5B-889B-73940DA1D71B}", "TOrvoInvoice"},
        {"IOrvoJobTitle", "{874371A2-573F-4C79-8132-34077FE3D3B8}", "TOrvoJobTitle"},
        {"IOrvoLine", "{332306D2-5DBC-486F-964D-A9DCD1E4388A}", "TOrvoLine"},
        {"ILineFutureStatus", "{5193B91E-4733-4A5D-B02A-4FF7C7A57313}", "TOrvoLineFutureStatus"},
        {"IOrvoLineTariffType", "{57DCFEA7-EAF1-4607-A7E0-AAF5282B6C5B}", "TOrvoLineTariffType"},
        {"IOrvoLocation", "{03266D8B-8CA8-4262-9BC1-21BE6E92BF07}", "TOrvoLocation"},
        {"IOrvoLocationCode", "{80513899-B73E-4B46-A715-DC2E48C192AB}", "TOrvoLocationCode"},
        {"IOrvoOffice", "{E5A8B775-7041-4731-B478-4BB09D4DA6BB}", "TOrvoOffice"},
        {"IOrvoPABXManufacturer", "{154E1886-7071-40AC-AACF-E5C3410BA2E3}", "TOrvoPABXManufacturer"},
        {"IOrvoPABXModel", "{484D8BD7-D0EC-4FC3-898A-52E633C2C287}", "TOrvoPABXModel"},
        {"IOrvoPersonTitle", "{70BC9733-8804-4834-94EE-EC2AC92D37BB}", "TOrvoPersonTitle"},
        {"IOrvoPriority", "{4873C7EF-5F6F-42A6-A284-32DEC9954732}", "TOrvoPriority"},
        {"IOrvoProfileDataType", "{F1C322CD-0B4B-48C0-96B2-2D996718C537}", "TOrvoProfileDataType"},
        {"IOrvoPTT", "{4267C4A7-9554-4083-A09B-8F507BD561B4}", "TOrvoPTT"},
        {"IOrvoService", "{2DC2CC53-B9AA-413B-AD3E-B83F26ECE960}", "TOrvoService"},
        {"IOrvoServiceGroup", "{8C4D44DD-0762-400D-8FD4-28A8CFB6E9AA}", "TOrvoServiceGroup"},
        {"IOrvoStatusCust", "{50BFD4F1-75BB-452D-95EC-E59430504428}", "TOrvoStatusCust"},
        {"IOrvoStock", "{8405288B-1FD7-4EE9-997A-A39E400F662C}", "TOrvoStock"},
        {"IOrvoStockGroup", "{22C51DEF-7A93-4223-A0CF-A025645A6C51}", "TOrvoStockGroup"},
        {"IOrvoStockClassification", "{490EE7FF-38F0-4776-89AF-3E6C20796336}", "TOrvoStockClassification"},
        {"IOrvoTariff", "{F369C22E-8A83-492F-A505-4AB099579057}", "TOrvoTariff"},
        {"IOrvoTariffType", "{D4271848-288E-41C4-8828-FB794F3ABF6D}", "TOrvoTariffType"},
        {"IOrvoTask", "{055D0693-389B-466A-8CFF-55A1E6D5655D}", "TOrvoTask"},
        {"IOrvoTaskCategory", "{5C369E1D-AA9D-499E-BDB6-842DA4D64D41}", "TOrvoTaskCategory"},
        {"IOrvoTaskNote", "{46B1AB84-64DC-4BF1-BAC9-A17AC9EA6FA9}", "TOrvoTaskNote"},
        {"IOrvoTaskStatus", "{DBA6C0F7-3E8A-481B-9F80-E90EA88C5BD5}", "TOrvoTaskStatus"},
        {"IOrvoTaskSubcategory", "{E088F993-76FD-4C37-92B8-A95E38EC40AF}", "TOrvoTasksubCategory"},
        {"IOrvoTelephoneType", "{73BC4121-601B-4A22-8108-D54D6B27C37A}", "TOrvoTelephoneType"},
        {"IOrvoUser", "{3A35525B-CB74-479B-B953-C2C66971DB11}", "TOrvoUser"},
        {"IOrvoUserControlGroup", "{F290D816-AE51-4EE6-86E4-95B885E225C1}", "TOrvoUserControlGroup"},
        {"IOrvoUserGrouping", "{CD14D06E-D494-490A-B1F9-15A4F08D6729}", "TOrvoUserGrouping"},
        {"IOrvoViewPermission", "{2489DC6F-2951-4D95-B09C-5002AEE6FCEB}", "TOrvoViewPermission"},
        {"IOrvoVASContractOutTariffTypeGroup", "{A2133D84-8F71-45B1-A308-38B507A3B425}", "TOrvoVASCountractOutTariffTypeGroup"},
    };
    // A copy in the map's own order, which the check of the first two entries relies on.
    const std::vector<TOrvoInterfaceImplementationMapItem> items =
        TOrvoDomainObjectFactory::GetInstance().InterfaceImplementationMap().Items();
    // Each entry becomes one text, its GUID followed by its class, such as
    // "{6223E1E9-C671-463A-BF72-65CE04D36D22} TOrvoBank". Sorting these texts therefore cannot
    // part a GUID from its class.
    QStringList expected, held;
    for (const auto& e : entries)
        expected << QStringLiteral("%1 %2").arg(QString::fromLatin1(e.Guid), QString::fromLatin1(e.Class));
    for (const TOrvoInterfaceImplementationMapItem& item : items)
        held << QStringLiteral("%1 %2").arg(item.InterfaceType.toString(QUuid::WithBraces).toUpper(), ClassNameOf(item.ImplementationType));
    // The base entry comes first, twice; the others in the order their subsystems register them.
    ASSERT_GE(held.size(), 2);
    // Compared before the sorting, while position still counts. Both entries are TOrvoID under the
    // same GUID.
    EXPECT_EQ(held.mid(0, 2), expected.mid(0, 2));
    // Copies are sorted, so the order among the subsystems does not matter. Sorting keeps
    // duplicates, so an entry that is missing or registered twice still makes the lists differ.
    QStringList sortedExpected = expected, sortedHeld = held;
    sortedExpected.sort();
    sortedHeld.sort();
    EXPECT_EQ(sortedHeld, sortedExpected);
    // The lists above would still agree if the map and the table grew together; this fixed count
    // makes such a change deliberate.
    EXPECT_EQ(int(items.size()), 71);
    // The GUID that occurs twice is looked up twice, and either of its entries gives TOrvoID, so
    // the result does not depend on which one is found.
    for (const auto& e : entries)
        EXPECT_EQ(ClassNameOf(TOrvoDomainObjectFactory::GetInstance().InterfaceImplementationMap().FindImplementationType(
                      QUuid(QString::fromLatin1(e.Guid)))),
                  QString::fromLatin1(e.Class))
            << e.Interface;
}

// The interface has an IID, so the request is well formed and fails only for want of an entry.
TEST_F(StartTable, AnInterfaceMadeOnlyByItsTypedCreationHasNoMapEntry)
{
    // The exception is caught by hand because its message is compared too. The failure after the
    // call covers a creation that succeeds; an exception of another type leaves the test and fails
    // it through GoogleTest.
    try {
        TOrvoDomainObjectFactory::GetInstance().CreatePersistentObject(IOrvoChargeInterestType::IID);
        ADD_FAILURE() << "no error";
    } catch (const EOrvoException& e) {
        // The GUID is taken from the interface itself, in braces and capitals and between quotes,
        // so the expected text follows the IID if that changes.
        EXPECT_EQ(e.Message(), QStringLiteral("No map exists for Interface \"") +
                                   IOrvoChargeInterestType::IID.toString(QUuid::WithBraces).toUpper() + QStringLiteral("\" to TClass"));
    }
}

// Relies on SetUpTestSuite having stored the entry; the test itself only compares.
TEST_F(StartTable, TheSharedOtherGroupingEntryExistsFromItsRowOfTheStartTableOn)
{
    // Has to be an ASSERT, since the checks below dereference the pointer. Null means that the
    // step was not reported under its expected name or that there was no entry yet.
    ASSERT_NE(OtherAtTheNextRow, nullptr);
    // One object for the whole run: a picker made right after the row shows the same one as a later picker.
    EXPECT_EQ(TfrSelectEntity::OtherEntity(), OtherAtTheNextRow);
    // ID 0 and the text "<Other>" are both checked exactly, so changing either in the program
    // means changing it here.
    EXPECT_EQ(OtherAtTheNextRow->GetID(), 0);
    EXPECT_EQ(OtherAtTheNextRow->GetDescription(), QStringLiteral("<Other>"));
}

} // namespace
