/*
 * Copies a charge between two objects through IServiceCharge, leaving the copier's own fields out
 * of it. The arguments are checked first because the cast results are used without a null test.
 */
#include "un_ServiceCharge.h"

void TServiceCharge::copy(const IInterfacePtr& Source, const IInterfacePtr& Destination)
{
    CheckCopierArguments(QStringLiteral("TServiceCharge"), Source, Destination);
    const auto src = IntfCast<IServiceCharge>(Source);
    const auto dst = IntfCast<IServiceCharge>(Destination);
    dst->setCharge(src->getCharge());
    dst->setChargeId(src->getChargeId());
    dst->setChargeType(src->getChargeType());
    dst->setChargeTypeId(src->getChargeTypeId());
    dst->setDefaultChecked(src->isDefaultChecked());
    dst->setIsManagementFee(src->getIsManagementFee());
    dst->setSelected(src->isSelected());
    dst->setService(src->getService());
    dst->setServiceId(src->getServiceId());
}
