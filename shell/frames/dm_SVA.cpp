/*
 * Reads the SVA status table into a caller's list and writes one customer's status through a
 * stored procedure. The constructor declares both statements, and the two public methods only fill
 * in parameters and run them. The list passed in decides the class of its entries, which must
 * offer IIdentityDescription.
 */
#include "dm_SVA.h"
#include "core/data/un_ParamNames.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_Identity.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"

// Parameters set after their statements are declared.
namespace SvaParam {
const QString SVAStatusID = QStringLiteral("SVAStatusID");
} // namespace SvaParam

TdmSVA::TdmSVA()
{
    qryGetSVAStatusLIst = AddQuery(QStringLiteral("qryGetSVAStatusLIst"), QStringLiteral("select*from dbo.SVAStatus order by id"));
    // The parameter names declared here are the ones SaveCustSVAStatus looks up, so the two places
    // must change together.
    spSaveCustSVAStatus = AddStoredProc(QStringLiteral("spSaveCustSVAStatus"), QStringLiteral("dbo.spSaveCustSVAStatus"),
                                        {db::ReturnValue,
                                         {ParamName::CustID, db::FieldType::Integer},
                                         {SvaParam::SVAStatusID, db::FieldType::Integer}});
}

void TdmSVA::LoadSVAStatusList(const IOwnedItemListPtr& List)
{
    List->Clear();
    // Closes the query on every way out, including an exception thrown while the entries are being
    // added.
    struct TCloser {
        db::Query* Query;
        ~TCloser() { Query->Close(); }
    } closer{qryGetSVAStatusLIst};
    qryGetSVAStatusLIst->Close();
    qryGetSVAStatusLIst->Open();
    for (qryGetSVAStatusLIst->First(); !qryGetSVAStatusLIst->Eof(); qryGetSVAStatusLIst->Next())
        IntfCast<IIdentityDescription>(List->Add())
            ->setIdDescription(qryGetSVAStatusLIst->FieldByName(QStringLiteral("id")).AsInteger(),
                               qryGetSVAStatusLIst->FieldByName(QStringLiteral("Description")).AsString());
}

void TdmSVA::SaveCustSVAStatus(int custID, int SVAStatusID)
{
    // Setting the parameters and running the procedure form one unit inside the transaction
    // callback.
    dbproc::DoInTransaction(*GetDatabaseConnection(), [this, custID, SVAStatusID] {
        spSaveCustSVAStatus->ParamByName(ParamName::CustID).SetAsInteger(custID);
        spSaveCustSVAStatus->ParamByName(SvaParam::SVAStatusID).SetAsInteger(SVAStatusID);
        spSaveCustSVAStatus->ExecProc();
    });
}
