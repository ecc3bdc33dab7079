#include "dm_SVA.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_Identity.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"

TdmSVA::TdmSVA()
{
    qryGetSVAStatusLIst = AddQuery(QStringLiteral("qryGetSVAStatusLIst"), QStringLiteral("select*from dbo.SVAStatus order by id"));
    spSaveCustSVAStatus = AddStoredProc(QStringLiteral("spSaveCustSVAStatus"), QStringLiteral("dbo.spSaveCustSVAStatus"));
    spSaveCustSVAStatus->Params().Add(QStringLiteral("@RETURN_VALUE"), db::FieldType::Integer, db::ParamDirection::Result);
    spSaveCustSVAStatus->Params().Add(QStringLiteral("@custID"), db::FieldType::Integer);
    spSaveCustSVAStatus->Params().Add(QStringLiteral("@SVAStatusID"), db::FieldType::Integer);
}

void TdmSVA::LoadSVAStatusList(const IOwnedItemListPtr& List)
{
    List->Clear();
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
    dbproc::DoInTransaction(*GetDatabaseConnection(), [this, custID, SVAStatusID] {
        spSaveCustSVAStatus->ParamByName(QStringLiteral("@custID")).SetAsInteger(custID);
        spSaveCustSVAStatus->ParamByName(QStringLiteral("@SVAStatusID")).SetAsInteger(SVAStatusID);
        spSaveCustSVAStatus->ExecProc();
    });
}
