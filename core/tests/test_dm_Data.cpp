// The save protocol, through the factory and the audit entry.
#include "core_db_fixture.h"
#include "core/data/dm_AuditEntries.h"
#include "core/domain/un_AuditEntries.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/DatabaseError.h"
#include <QSysInfo>

namespace {

class AuditSaveTest : public CoreDbTest {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        TOrvoDomainObjectFactory::RegisterClass<IOrvoAuditEntry, TOrvoAuditEntry>();
    }
    IOrvoAuditEntryPtr NewEntry() { return TOrvoDomainObjectFactory::GetInstance().Create<IOrvoAuditEntry>(); }
    // Reaches the dataset and the data module through TOrvoID, the implementation side of an
    // entry. A cast to a reference throws std::bad_cast for an object that is not a TOrvoID, so a
    // test fails there instead of using a null pointer.
    static TOrvoID& Obj(const IOrvoAuditEntryPtr& e) { return dynamic_cast<TOrvoID&>(*e); }
};

// A module whose saves run hooks in their transaction.
class TdmHookedAudit : public TdmAuditEntries {
public:
    std::function<void(IOrvoPersistentObject&)> OnAfterSave;
    QStringList Excluded;
    QStringList GetFieldsExcludedFromUpdate() const override { return Excluded; }
    void AfterSave(IOrvoPersistentObject& Object) override
    {
        // The base class runs first, so a hook sees the module after its own work. An exception
        // from the hook leaves through this call and makes the save roll back.
        TdmAuditEntries::AfterSave(Object);
        if (OnAfterSave)
            OnAfterSave(Object);
    }
};

} // namespace

// The hooked module replaces the audit module of the entry.
class THookedEntry : public TOrvoID, public virtual IOrvoAuditEntry {
public:
    // Naming TdmHookedAudit here decides the class of the module the entry gets, and the
    // static_cast in Dm() relies on it: another class here would make that cast invalid.
    THookedEntry() : TOrvoID(DataModuleClassOf<TdmHookedAudit>()) {}
    // These macros tie a property to a dataset field by name, and the two can differ: UserID is
    // kept in the field contactID.
    ORVO_FIELD_INT(AuditTypeID, "AuditTypeID")
    ORVO_FIELD_GET_STR(Description, "Description")
    ORVO_FIELD_STR(EntityName, "EntityName")
    ORVO_FIELD_GET_DATETIME(TimeStamped, "TimeStamped")
    ORVO_FIELD_STR(UserID, "contactID")
    ORVO_FIELD_STR(WSID, "WSID")
    TdmHookedAudit& Dm() { return static_cast<TdmHookedAudit&>(*GetDataModule()); }
};

TEST_F(AuditSaveTest, NewObjectIsEditableAtOnceAndSaveGivesItAnID)
{
    // A fixed server clock makes the time stamp known in advance, so the loaded entry can be
    // compared with an exact text.
    dbengine::SetServerClock([] { return rtl::EncodeDateTime(2024, 3, 1, 10, 30, 0, 0); });
    // The contact is set on the connection and not on the entry; the server takes it from there
    // when it fills contactID, hence the 77 below.
    Db().ExecSQL(QStringLiteral("exec dbo.spSetUserContactIdToContextInfo @contactID = :c"), {77});
    const IOrvoAuditEntryPtr e = NewEntry();
    EXPECT_EQ(e->GetID(), -1);
    EXPECT_FALSE(Obj(e).HasID());
    EXPECT_EQ(Obj(e).GetDataSet()->State(), db::DataSetState::Insert);
    e->SetAuditTypeID(5);
    e->SetEntityName(QStringLiteral("Logged on"));
    e->SetWSID(QStringLiteral("   "));   // blank text is stored as NULL
    EXPECT_TRUE(Obj(e).GetDataSet()->FieldByName(QStringLiteral("WSID")).IsNull());
    e->Save();
    ASSERT_GT(e->GetID(), 0);
    EXPECT_TRUE(Obj(e).HasID());
    EXPECT_EQ(AuditCount(), 1);
    EXPECT_EQ(Scalar(QStringLiteral("select AuditID from dbo.Audit")).toInt(), e->GetID());
    // The server completed user, time stamp and workstation.
    EXPECT_EQ(Scalar(QStringLiteral("select contactID from dbo.Audit")).toInt(), 77);

    const IOrvoAuditEntryPtr loaded = NewEntry();
    loaded->Load(e->GetID());
    EXPECT_EQ(loaded->GetEntityName(), QStringLiteral("Logged on"));
    EXPECT_EQ(loaded->GetUserID(), QStringLiteral("77"));
    EXPECT_EQ(DateTimeToStdStr(loaded->GetTimeStamped()), QStringLiteral("2024/03/01 10:30:00"));
    EXPECT_EQ(loaded->GetWSID(), QSysInfo::machineHostName());
}

TEST_F(AuditSaveTest, ModifySaveUpdatesTheRowAndKeepsTheID)
{
    const IOrvoAuditEntryPtr e = NewEntry();
    e->SetAuditTypeID(4);
    e->SetEntityName(QStringLiteral("Invoice"));
    e->Save();
    const int id = e->GetID();
    // The first save turned the entry into a stored row, so this second round updates it: the ID
    // stays and the count stays at 1.
    e->SetEntityName(QStringLiteral("Statement"));
    e->SetAuditTypeID(-1);   // -1 is stored as NULL
    e->Save();
    EXPECT_EQ(e->GetID(), id);
    EXPECT_EQ(AuditCount(), 1);
    EXPECT_EQ(Scalar(QStringLiteral("select EntityName from dbo.Audit")).toString(), QStringLiteral("Statement"));
    EXPECT_TRUE(Scalar(QStringLiteral("select AuditTypeID from dbo.Audit")).isNull());
    EXPECT_EQ(e->GetAuditTypeID(), -1);
}

// A stored row set to what it reads (as a form copies every value back)
// keeps its NULLs and is not written; a new row takes what it is given.
TEST_F(AuditSaveTest, AStoredRowSetToWhatItReadsKeepsItsNullsAndIsNotWritten)
{
    const IOrvoAuditEntryPtr e = NewEntry();
    e->SetEntityName(QStringLiteral("Invoice"));
    e->Save();
    const int id = e->GetID();
    // The NULLs are written with SQL because an insert without a workstation gets the host name
    // from the server. The loaded entry therefore starts from a row that really holds NULL in both
    // fields.
    Db().ExecSQL(QStringLiteral("update dbo.Audit set AuditTypeID = null, WSID = null, EntityName = 'Invoice' where AuditID = :a"), {id});
    const IOrvoAuditEntryPtr loaded = NewEntry();
    loaded->Load(id);
    loaded->SetAuditTypeID(loaded->GetAuditTypeID());   // NULL reads -1
    loaded->SetWSID(loaded->GetWSID());                 // NULL reads ""
    loaded->SetEntityName(loaded->GetEntityName());
    // Browse means that no setter put the dataset into edit: -1 given to a NULL AuditTypeID and an
    // empty text given to a NULL WSID count as unchanged.
    EXPECT_EQ(Obj(loaded).GetDataSet()->State(), db::DataSetState::Browse) << "nothing to write";
    loaded->Save();
    EXPECT_TRUE(Scalar(QStringLiteral("select AuditTypeID from dbo.Audit")).isNull());
    EXPECT_TRUE(Scalar(QStringLiteral("select WSID from dbo.Audit")).isNull());
    // A changed value is written.
    loaded->SetAuditTypeID(0);
    loaded->Save();
    // coalesce turns a NULL into -1, as a null QVariant would also read 0 with toInt and hide a
    // value that was not written.
    EXPECT_EQ(Scalar(QStringLiteral("select coalesce(AuditTypeID, -1) from dbo.Audit")).toInt(), 0);
}

TEST_F(AuditSaveTest, LoadingAMissingIDRaisesAndKeepsTheRequestedID)
{
    const IOrvoAuditEntryPtr e = NewEntry();
    try {
        e->Load(999);
        FAIL() << "no exception";
    } catch (const EDataSetIsEmpty& ex) {
        EXPECT_EQ(ex.Message(), QStringLiteral("Record(s) was not found with ID: 999 for object TdmAuditEntries."));
    }
    EXPECT_EQ(e->GetID(), 999);
    EXPECT_TRUE(Obj(e).GetDataSet()->IsEmpty());
}

TEST_F(AuditSaveTest, LoadOfMinusOneRaisesNothingAndLoadingTwiceReopens)
{
    const IOrvoAuditEntryPtr e = NewEntry();
    // -1 is the ID of an object not yet saved, so loading it gives an empty dataset without the
    // exception that 999 raises.
    EXPECT_NO_THROW(e->Load(-1));
    EXPECT_TRUE(Obj(e).GetDataSet()->IsEmpty());
    Db().ExecSQL(QStringLiteral("insert into dbo.Audit (AuditTypeID, EntityName) values (5, 'a'), (6, 'b')"));
    e->Load(1);
    EXPECT_EQ(e->GetEntityName(), QStringLiteral("a"));
    e->Load(2);
    EXPECT_EQ(e->GetEntityName(), QStringLiteral("b"));
    EXPECT_EQ(Obj(e).GetDataModule()->GetDataMode(), TUpdateKind::ukModify);
}

TEST_F(AuditSaveTest, ExceptionInAfterSaveOfANewObjectLeavesMinusOneAndNoRow)
{
    auto e = std::make_shared<THookedEntry>();
    // Counts the failures still to come: the first save sees 1 > 0 and throws, the second sees 0
    // and passes. The hook holds it by reference, so it has to live as long as the saves.
    int failures = 1;
    e->Dm().OnAfterSave = [&](IOrvoPersistentObject&) {
        if (failures-- > 0)
            throw EValidationException(QStringLiteral("after save failed"));
    };
    e->SetAuditTypeID(5);
    e->SetEntityName(QStringLiteral("x"));
    EXPECT_THROW(e->Save(), EValidationException);
    EXPECT_EQ(e->GetID(), -1);
    // The hook runs after the insert but inside its transaction, so the rollback takes the row
    // away again.
    EXPECT_EQ(AuditCount(), 0);
    EXPECT_FALSE(Db().InTransaction());
    // Once more a new object with a fresh row: it can be filled and saved.
    EXPECT_EQ(e->GetDataSet()->State(), db::DataSetState::Insert);
    // The entered text is gone with the fresh row, unlike an insert the database refuses, where
    // the values stay.
    EXPECT_EQ(e->GetEntityName(), QString());
    e->SetEntityName(QStringLiteral("y"));
    e->Save();
    EXPECT_GT(e->GetID(), 0);
    EXPECT_EQ(Scalar(QStringLiteral("select EntityName from dbo.Audit")).toString(), QStringLiteral("y"));
}

TEST_F(AuditSaveTest, NestedSaveJoinsTheOuterTransactionAndOnlyTheOutermostCommits)
{
    struct Case { bool outerFails; int rowsAfter; };
    for (const Case c : {Case{false, 2}, Case{true, 0}}) {
        Db().ExecSQL(QStringLiteral("delete from dbo.Audit"));
        auto outer = std::make_shared<THookedEntry>();
        // -1 is no possible transaction count, so it shows if the inner hook never ran.
        int tranCountInInner = -1;
        bool stillInTransactionAfterInner = false;
        outer->Dm().OnAfterSave = [&](IOrvoPersistentObject&) {
            auto inner = std::make_shared<THookedEntry>();
            // Read while both saves are open: a count of 1 means that the inner save joined the
            // running transaction and did not begin one of its own.
            inner->Dm().OnAfterSave = [&](IOrvoPersistentObject&) { tranCountInInner = Db().TransactionCount(); };
            inner->SetEntityName(QStringLiteral("inner"));
            inner->Save();
            stillInTransactionAfterInner = Db().InTransaction();
            if (c.outerFails)
                throw EOrvoException(QStringLiteral("outer failed"));
        };
        outer->SetEntityName(QStringLiteral("outer"));
        if (c.outerFails)
            EXPECT_THROW(outer->Save(), EOrvoException);
        else
            outer->Save();
        EXPECT_EQ(tranCountInInner, 1) << c.outerFails;
        EXPECT_TRUE(stillInTransactionAfterInner) << c.outerFails;
        EXPECT_FALSE(Db().InTransaction());
        // With a commit both rows stand, outer and inner, which gives 2; when the outer save
        // fails, its rollback also takes the inner row that had already been saved, which gives 0.
        EXPECT_EQ(AuditCount(), c.rowsAfter) << c.outerFails;
    }
}

TEST_F(AuditSaveTest, InsertFailingInTheDatabaseKeepsTheEnteredValues)
{
    // The trigger refuses a single name, so the save fails in the database itself and not in the
    // checks or hooks of the module.
    Db().ExecSQL(QStringLiteral("create trigger dbo.trRefuse before insert on Audit when NEW.EntityName = 'refused' "
                                "begin select raise(abort, 'refused by test'); end"));
    const IOrvoAuditEntryPtr e = NewEntry();
    e->SetEntityName(QStringLiteral("refused"));
    EXPECT_THROW(e->Save(), db::EDatabaseError);
    EXPECT_EQ(e->GetID(), -1);
    EXPECT_EQ(e->GetEntityName(), QStringLiteral("refused"));
    EXPECT_EQ(AuditCount(), 0);
}

TEST_F(AuditSaveTest, ExcludedFieldsAreNotWrittenAndMissingOnesAreIgnored)
{
    auto e = std::make_shared<THookedEntry>();
    // WSID is given a value below and must not reach the row; NoSuchField is no field of the
    // dataset, and naming it must not raise.
    e->Dm().Excluded = {QStringLiteral("WSID"), QStringLiteral("NoSuchField")};
    e->SetEntityName(QStringLiteral("x"));
    e->SetWSID(QStringLiteral("station"));
    e->Save();
    EXPECT_EQ(AuditCount(), 1);
    // Not sent, so the server's default stands.
    EXPECT_EQ(Scalar(QStringLiteral("select WSID from dbo.Audit")).toString(), QSysInfo::machineHostName());
}

TEST_F(AuditSaveTest, DataSaveEventHearsEverySave)
{
    const IOrvoAuditEntryPtr e = NewEntry();
    int heard = 0;
    int heardID = 0;
    std::dynamic_pointer_cast<IDataSaveEvent>(e)->SetDataSaveEvent([&](IOrvoPersistentObject& o) {
        ++heard;
        heardID = o.GetID();
    });
    e->SetEntityName(QStringLiteral("x"));
    e->Save();
    // Nothing changed since the first save, yet the event is raised again: it follows the call to
    // Save and not a written row.
    e->Save();
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(heardID, e->GetID());
}

TEST_F(AuditSaveTest, DeleteIsRefusedAndClosedDatasetIsReported)
{
    const IOrvoAuditEntryPtr e = NewEntry();
    try {
        e->Delete();
        FAIL();
    } catch (const EValidationException& ex) {
        EXPECT_EQ(ex.Message(), QStringLiteral("Deleting domain objects is prohibited"));
    }
    Obj(e).GetDataModule()->CloseDMData();
    try {
        (void)e->GetAuditTypeID();
        FAIL();
    } catch (const EDataSetNotActive& ex) {
        EXPECT_EQ(ex.Message(), QStringLiteral("DataSet \"qryGetAudit\" is not active."));
    }
    EXPECT_THROW(e->SetEntityName(QStringLiteral("x")), EDataSetNotActive);
}

TEST_F(AuditSaveTest, CopyCopiesTheIDAndTheAuditProperties)
{
    const IOrvoAuditEntryPtr src = NewEntry();
    src->SetID(12);
    src->SetAuditTypeID(9);
    src->SetEntityName(QStringLiteral("Invoice"));
    src->SetUserID(QStringLiteral("31"));
    src->SetWSID(QStringLiteral("ws1"));
    const IOrvoAuditEntryPtr dst = NewEntry();
    dst->Copy_(*src);
    EXPECT_EQ(dst->GetID(), 12);
    EXPECT_EQ(dst->GetAuditTypeID(), 9);
    EXPECT_EQ(dst->GetEntityName(), QStringLiteral("Invoice"));
    EXPECT_EQ(dst->GetUserID(), QStringLiteral("31"));
    EXPECT_EQ(dst->GetWSID(), QStringLiteral("ws1"));

    // Between objects of the base only the ID travels.
    TOrvoVanillaPersistentObject a, b;
    a.SetID(5);
    b.Copy_(a);
    EXPECT_EQ(b.GetID(), 5);
    // The base class has no storage of its own, so Save is left to descendants and raises here.
    EXPECT_THROW(b.Save(), EAbstractError);
}

// A module class named the way the rule for a leading "dm" is written for.
class dmLegacyAudit : public TdmAuditEntries {};

TEST_F(AuditSaveTest, RecordNotFoundNamesTheModuleClass)
{
    // A leading dm is cut off and any other start is kept: TdmAuditEntries begins with T and stays
    // whole, while dmLegacyAudit becomes LegacyAudit.
    EXPECT_EQ(TdmAuditEntries().ObjectName(), QStringLiteral("TdmAuditEntries"));
    EXPECT_EQ(dmLegacyAudit().ObjectName(), QStringLiteral("LegacyAudit"));
}

TEST_F(AuditSaveTest, TableNameKeyAndModuleDefinition)
{
    TdmAuditEntries dm;
    EXPECT_EQ(dm.GetTableName(), QStringLiteral("MinSearchLen_Audit"));
    EXPECT_EQ(dm.ClassName(), QStringLiteral("TdmAuditEntries"));
    const IOrvoPersistentObjectPtr made = dm.GetDataDef().EntityClass();
    EXPECT_TRUE(std::dynamic_pointer_cast<IOrvoAuditEntry>(made));
    EXPECT_EQ(made->GetID(), -1);
}
