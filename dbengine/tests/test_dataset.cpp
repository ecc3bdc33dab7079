// Datasets on the embedded database: cached updates, the update hook,
// navigation, bookmarks, locate, the grid model.
#include "testing/FreshDatabase.h"
#include "platform/data/DataSet.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/DatabaseError.h"
#include "platform/rtl/Format.h"

namespace {

// Drives queries and a stored procedure against the fixture's database and checks results from two
// sides: the dataset's own fields and state, and a separate select through the connection. The
// cached tests keep one order: edit, Post, ApplyUpdates to send the changes, then CommitUpdates to
// accept them locally; CancelUpdates drops them instead. Expected names and row counts rest on
// rows that are already in the database when a test starts.
class DataSetTest : public OrvoDbTest {
protected:
    // The SQL is a procedure call and names no table, so UpdateTableName tells the generated
    // statements where to write. An id with no row, such as -1, gives an empty dataset ready for
    // an insert. The caller owns the open query.
    std::unique_ptr<db::Query> GetAudit(int id)
    {
        auto q = std::make_unique<db::Query>();
        q->Name = QStringLiteral("qryGetAudit");
        q->SetConnectionName(QStringLiteral("DRMQ"));
        q->SetSQL(QStringLiteral("EXEC dbo.spGetAudit @AuditID = :AuditID"));
        q->GetUpdateOptions().UpdateTableName = QStringLiteral("dbo.Audit");
        q->SetCachedUpdates(true);
        q->ParamByName(QStringLiteral("AuditID")).SetAsInteger(id);
        q->Open();
        return q;
    }
    // Reads through the connection, so it sees what the table holds rather than a dataset's cached
    // edits.
    QVariant Scalar(const QString& sql, const QVariantList& v = {}) { return Db().ExecSQLScalar(sql, v); }
};

TEST_F(DataSetTest, CachedInsertWritesUpdateTableFieldsAndReturnsIdentity)
{
    auto q = GetAudit(-1);
    EXPECT_TRUE(q->IsEmpty());
    EXPECT_EQ(q->FieldCount(), 10);   // the structure comes without rows
    q->Insert();
    const QByteArray newRow = q->GetBookmark();
    EXPECT_TRUE(q->BookmarkValid(newRow));
    q->FieldByName("AuditTypeID").SetAsInteger(6);
    // Quotes and a comment marker would break the statement if the value were pasted into the SQL
    // text; it has to come back unchanged.
    q->FieldByName("Description").SetAsString("it's a \"test\"; --");
    q->FieldByName("EntityName").SetAsString("Logged off");
    q->FieldByName("Amount").SetAsCurrency(rtl::Currency::FromRaw(15000));
    q->FieldByName("TimeStamped").SetAsDateTime(rtl::EncodeDateTime(2024, 5, 6, 7, 8, 9, 10));
    // The generated insert leaves this column out. Read again, the row gives Logged off, the
    // description that goes with AuditTypeID 6, and not this text.
    q->FieldByName("AuditTypeDescription").SetAsString("joined: never written");
    q->Post();
    EXPECT_TRUE(q->UpdatesPending());
    EXPECT_EQ(q->GetUpdateStatus(), db::UpdateStatus::Inserted);
    // The server assigns the identity, so the key stays null until ApplyUpdates has run the
    // insert.
    EXPECT_TRUE(q->FieldByName("AuditID").IsNull());

    Db().StartTransaction();
    EXPECT_EQ(q->ApplyUpdates(), 1);
    Db().Commit();
    q->CommitUpdates();
    EXPECT_FALSE(q->UpdatesPending());
    const int id = q->FieldByName("AuditID").AsInteger();
    EXPECT_EQ(id, Scalar("select scope_identity()").toInt());
    EXPECT_EQ(Scalar("select Description from dbo.Audit where AuditID = :id", {id}).toString(), "it's a \"test\"; --");
    EXPECT_EQ(Scalar("select Amount from dbo.Audit where AuditID = :id", {id}).value<rtl::Currency>(), rtl::Currency::FromRaw(15000));
    EXPECT_EQ(Scalar("select TimeStamped from dbo.Audit where AuditID = :id", {id}).value<rtl::TDateTime>().Value,
              rtl::EncodeDateTime(2024, 5, 6, 7, 8, 9, 10).Value);
    EXPECT_EQ(Scalar("select cast(TimeStamped as text) from dbo.Audit where AuditID = :id", {id}).toString(), "2024-05-06T07:08:09.010");

    auto again = GetAudit(id);
    EXPECT_EQ(again->FieldByName("Amount").AsCurrency(), rtl::Currency::FromRaw(15000));
    EXPECT_EQ(again->FieldByName("AuditTypeDescription").AsString(), "Logged off");
}

TEST_F(DataSetTest, CachedUpdateWritesOnlyFieldsLeftInUpdates)
{
    auto q = GetAudit(1);
    ASSERT_EQ(q->RecordCount(), 1);
    // Without pfInUpdate the field can still be edited, but the generated UPDATE leaves it out: 99
    // is accepted here and the table keeps 7.
    q->FieldByName("contactID").Flags &= ~db::pfInUpdate;
    q->Edit();
    q->FieldByName("Description").SetAsString("changed");
    q->FieldByName("contactID").SetAsInteger(99);
    q->Post();
    EXPECT_EQ(q->FieldByName("Description").OldValue().toString(), "first");
    q->ApplyUpdates();
    q->CommitUpdates();
    EXPECT_EQ(Scalar("select Description from dbo.Audit where AuditID = 1").toString(), "changed");
    EXPECT_EQ(Scalar("select contactID from dbo.Audit where AuditID = 1").toInt(), 7);

    // An edit that changes nothing leaves no pending update.
    q->Edit();
    // After CommitUpdates this text is the row's accepted value, so posting it again is no
    // difference to record.
    q->FieldByName("Description").SetAsString("changed");
    q->Post();
    EXPECT_FALSE(q->UpdatesPending());
}

TEST_F(DataSetTest, FailedApplyKeepsTheChangeLogAndCancelReverts)
{
    auto q = GetAudit(1);
    q->Edit();
    q->FieldByName("Description").SetAsString("lost?");
    q->FieldByName("EntityName").Clear();   // NOT NULL in the table
    q->Post();
    Db().StartTransaction();
    // Post only logs the null; the NOT NULL rule is met when the change reaches the table.
    EXPECT_THROW(q->ApplyUpdates(), db::EDatabaseError);
    Db().Rollback();
    // Rollback undoes work on the server only. The pending edit lives in the dataset and stays
    // there until it is cancelled.
    EXPECT_TRUE(q->UpdatesPending());
    q->CancelUpdates();
    EXPECT_FALSE(q->UpdatesPending());
    EXPECT_EQ(q->FieldByName("Description").AsString(), "first");

    q->Delete();
    EXPECT_TRUE(q->IsEmpty());
    q->CancelUpdates();
    EXPECT_EQ(q->RecordCount(), 1);
}

TEST_F(DataSetTest, CachedDeleteAndNonCachedPost)
{
    db::Query q;
    q.SetConnectionName("DRMQ");
    q.SetSQL("select * from dbo.company order by CompanyID");
    q.GetUpdateOptions().UpdateTableName = "dbo.company";
    q.Open();
    // Not cached: each post and delete goes to the server at once.
    q.Append();
    q.FieldByName("CompanyName").SetAsString("Direct");
    q.Post();
    const int id = q.FieldByName("CompanyID").AsInteger();
    EXPECT_GT(id, 0);
    EXPECT_EQ(Scalar("select count(*) from dbo.company where CompanyName = 'Direct'").toInt(), 1);
    // Delete removes the current row, so a failed Locate must end the test here, or another
    // company would be deleted.
    ASSERT_TRUE(q.Locate("CompanyName", "direct", db::loCaseInsensitive));
    q.Delete();
    EXPECT_EQ(Scalar("select count(*) from dbo.company where CompanyName = 'Direct'").toInt(), 0);

    q.SetCachedUpdates(true);
    q.First();
    q.Delete();
    // The cached delete has not reached the server yet: the count is 3 before ApplyUpdates and 2
    // after it.
    EXPECT_EQ(Scalar("select count(*) from dbo.company").toInt(), 3);
    q.ApplyUpdates();
    q.CommitUpdates();
    EXPECT_EQ(Scalar("select count(*) from dbo.company").toInt(), 2);
}

TEST_F(DataSetTest, UpdateHookSavesThroughAProcedure)
{
    db::StoredProc save;
    save.SetConnectionName("DRMQ");
    save.SetStoredProcName("dbo.spSaveCompany");
    db::Query q;
    q.SetConnectionName("DRMQ");
    q.SetSQL("select * from dbo.company where CompanyID = :id");
    q.ParamByName("id").SetAsInteger(-1);
    q.SetCachedUpdates(true);
    // The handler takes the place of the generated INSERT, so no UpdateTableName is set. Setting
    // action to Applied reports the row as saved. A failed ASSERT returns from the lambda alone,
    // not from the test.
    q.OnUpdateRecord = [&](db::DataSet& ds, db::UpdateRequest req, db::UpdateAction& action) {
        ASSERT_EQ(req, db::UpdateRequest::Insert);
        save.Prepare();
        save.ParamByName("@CompanyID").SetValue(ds.FieldByName("CompanyID").Value());
        save.ParamByName("@CompanyName").SetAsString(ds.FieldByName("CompanyName").AsString());
        save.ExecProc();
        ds.Edit();
        // @CompanyID goes in with the row's value and comes out with the new id, which is copied
        // to the row so that the dataset matches the table.
        ds.FieldByName("CompanyID").SetAsInteger(save.ParamByName("@CompanyID").AsInteger());
        action = db::UpdateAction::Applied;
    };
    q.Open();
    q.Insert();
    q.FieldByName("CompanyName").SetAsString("Via proc");
    q.Post();
    q.ApplyUpdates();
    q.CommitUpdates();
    EXPECT_EQ(q.State(), db::DataSetState::Browse);
    const int id = q.FieldByName("CompanyID").AsInteger();
    EXPECT_EQ(Scalar("select CompanyName from dbo.company where CompanyID = :id", {id}).toString(), "Via proc");
}

TEST_F(DataSetTest, NavigationBookmarksLocateAndRecNo)
{
    db::Query q;
    q.SetConnectionName("DRMQ");
    q.SetSQL("select CustID, Name, OfficeId from dbo.Customer order by CustID");
    q.Open();
    QStringList names;
    for (q.First(); !q.Eof(); q.Next())
        names << q.FieldByName("Name").AsString();
    EXPECT_EQ(names, QStringList({"O'Brien", "Smith", "Jones"}));
    q.SetRecNo(2);
    const QByteArray bm = q.GetBookmark();
    q.Last();
    EXPECT_EQ(q.RecNo(), 3);
    q.GotoBookmark(bm);
    EXPECT_EQ(q.FieldByName("Name").AsString(), "Smith");
    // Field names are split at semicolons and paired with the values in order: OfficeId 2 and a
    // Name that begins with jon in either case lead to Jones.
    EXPECT_TRUE(q.Locate("OfficeId;Name", {2, "JON"}, db::loCaseInsensitive | db::loPartialKey));
    EXPECT_EQ(q.RecNo(), 3);
    EXPECT_FALSE(q.Locate("Name", "jones"));   // case-sensitive unless asked
    EXPECT_EQ(q.Lookup("CustID", {1}, "Name").toString(), "O'Brien");
    q.Insert();
    // A bookmark of an unposted row lasts no longer than the row: after Cancel, BookmarkValid
    // answers false and GotoBookmark throws.
    const QByteArray pending = q.GetBookmark();
    q.Cancel();
    EXPECT_FALSE(q.BookmarkValid(pending));
    EXPECT_THROW(q.GotoBookmark(pending), db::EDataSetError);
    EXPECT_THROW(q.FieldByName("Nope"), db::EDataSetError);
    EXPECT_THROW(q.FieldByName("Name").SetAsString("x"), db::EDataSetError);   // not editing
}

TEST_F(DataSetTest, NamesShareOneConnectionAndClosingClosesDatasets)
{
    Db().AddConnectionName("OrvoAlias");
    EXPECT_EQ(db::Connection::FindByName("orvoalias"), &Db());
    db::Query q;
    q.SetConnectionName("OrvoAlias");
    // The transaction is opened on Db() and the insert runs under the alias. That Rollback removes
    // the row shows both names use one session.
    Db().StartTransaction();
    q.SetSQL("insert into dbo.company (CompanyName) values ('alias')");
    q.ExecSQL();
    EXPECT_EQ(q.RowsAffected(), 1);
    Db().Rollback();
    EXPECT_EQ(Scalar("select count(*) from dbo.company where CompanyName = 'alias'").toInt(), 0);

    q.SetSQL("select * from dbo.company");
    q.Open();
    Db().Close();
    EXPECT_FALSE(q.Active());
    Db().Open();
    q.Open();
    EXPECT_EQ(q.RecordCount(), 3);
}

TEST_F(DataSetTest, ModelShowsVisibleFieldsAndFollowsTheDataset)
{
    db::Query q;
    q.SetConnectionName("DRMQ");
    q.SetSQL("exec dbo.spGetAudit @AuditID = :AuditID");
    q.ParamByName("AuditID").SetAsInteger(1);
    q.Open();
    // Hiding one of the 10 fields leaves 9 columns and shifts the rest: model column 0 becomes
    // AuditTypeID and column 1 Description.
    q.FieldByName("AuditID").Visible = false;
    db::DataSetModel model(&q);
    q.Refresh();   // the same structure keeps its field objects and their settings
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.columnCount(), 9);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "AuditTypeID");
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), "first");
    EXPECT_EQ(model.data(model.index(0, 6)).toString(), "12.3456");
    q.Close();
    EXPECT_EQ(model.rowCount(), 0);
}

} // namespace
