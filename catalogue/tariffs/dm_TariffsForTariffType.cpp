/*
 * Reads the tariffs of one type into a query that stays open and writes the discounts through a
 * separate stored procedure. The current row links the two: its TariffID is what a caller passes
 * to the update. The update does not refresh the list, so a caller showing it must call Load
 * again.
 */
#include "dm_TariffsForTariffType.h"
#include "core/data/un_dbProcedures.h"
#include "platform/data/DataSet.h"

using db::FieldType;

// Parameters set after their statements are declared.
namespace TariffsForTariffTypeParam {
const QString TariffTypeID = QStringLiteral("TariffTypeID");
const QString ProcTariffID = QStringLiteral("@TariffID");
const QString ProcCallDiscount = QStringLiteral("@supplierCallDiscount");
const QString ProcSubsDiscount = QStringLiteral("@supplierSubsDiscount");
} // namespace TariffsForTariffTypeParam

TdmTariffsForTariffType::TdmTariffsForTariffType()
{
    using namespace TariffsForTariffTypeParam;
    qryViewTariffTypeSupplierDiscounts =
        AddQuery(QStringLiteral("qryViewTariffTypeSupplierDiscounts"),
                 QStringLiteral("exec dbo.spViewTariffTypeSupplierDiscounts @TariffTypeID = :TariffTypeID"),
                 {{TariffTypeID, FieldType::Integer}});
    // The call discount is declared before the subscription discount, opposite to the arguments of
    // UpdateTariffSupplierDiscounts. The values are set by name, so the two orders need not agree.
    spUpdateTariffSupplierDiscounts = AddStoredProc(QStringLiteral("spUpdateTariffSupplierDiscounts"),
                                                    QStringLiteral("dbo.spUpdateTariffSupplierDiscounts"),
                                                    {db::ReturnValue,
                                                     {ProcTariffID, FieldType::Integer},
                                                     {ProcCallDiscount, FieldType::Currency},
                                                     {ProcSubsDiscount, FieldType::Currency}});
}

void TdmTariffsForTariffType::Load(int TariffTypeID)
{
    qryViewTariffTypeSupplierDiscounts->ParamByName(TariffsForTariffTypeParam::TariffTypeID).SetAsInteger(TariffTypeID);
    dbproc::RefreshIt(*qryViewTariffTypeSupplierDiscounts, false);
}

int TdmTariffsForTariffType::GetSelectedTariffID() const
{
    const db::Query& q = *qryViewTariffTypeSupplierDiscounts;
    // Covers a list not yet loaded as well as a type without tariffs; there is no row to read in
    // either case.
    if (!q.Active() || q.IsEmpty())
        return -1;
    return q.FieldByName(QStringLiteral("TariffID")).AsInteger();
}

void TdmTariffsForTariffType::UpdateTariffSupplierDiscounts(int TariffID, rtl::Currency SubsDiscount, rtl::Currency CallDiscount)
{
    using namespace TariffsForTariffTypeParam;
    // The parameter object is kept between calls, so a 0 must clear it, or the amount of an
    // earlier call would be sent again.
    const auto setDiscount = [](db::Param& Param, rtl::Currency Value) {
        if (Value == rtl::Currency(0))
            Param.Clear();
        else
            Param.SetAsCurrency(Value);
    };
    db::StoredProc& sp = *spUpdateTariffSupplierDiscounts;
    // The ID is passed on as it is, including the -1 for an empty list, so callers test it first.
    sp.ParamByName(ProcTariffID).SetAsInteger(TariffID);
    setDiscount(sp.ParamByName(ProcCallDiscount), CallDiscount);
    setDiscount(sp.ParamByName(ProcSubsDiscount), SubsDiscount);
    sp.ExecProc();
}
