/*
 * Ties the service group record and the list of groups to two stored procedures, one reading a
 * single group by ID, the other searching the groups of one direction. The direction reaches the
 * list as the Inbound parameter, which is set anew before each of the two ways of loading it.
 */
#include "dm_ServiceGroups.h"
#include "un_ServiceGroups.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "platform/data/DataSet.h"

using db::FieldType;

namespace ServiceGroupsParam {
const QString Inbound = QStringLiteral("Inbound");
} // namespace ServiceGroupsParam

TdmServiceGroups::TdmServiceGroups()
{
    qryGetServiceGroup = AddQuery(QStringLiteral("qryGetServiceGroup"),
                                  QStringLiteral("EXEC dbo.spGetServiceGroup @ServiceGroupID = :GroupID"),
                                  {{QStringLiteral("GroupID"), FieldType::Integer}});
    // The row comes from a stored procedure, so the table to be updated is named here.
    qryGetServiceGroup->GetUpdateOptions().UpdateTableName = QStringLiteral("dbo.GroupService");
    qryViewServiceGroup = AddQuery(QStringLiteral("qryViewServiceGroup"),
                                   QStringLiteral("EXEC dbo.spViewServiceGroups @SearchColumn = :SearchColumn, "
                                                  "@SearchText = :SearchText, @Inbound = :Inbound"),
                                   {SearchColumnParam, SearchTextParam, {ServiceGroupsParam::Inbound, FieldType::Boolean, false}});
}

TdmDataDef TdmServiceGroups::GetDataDef() const { return {OrvoClassOf<TOrvoServiceGroup>(), QStringLiteral("GroupService")}; }
db::DataSet* TdmServiceGroups::GetDataSet() { return qryGetServiceGroup; }
db::DataSet* TdmServiceGroups::GetViewDataset() { return qryViewServiceGroup; }
QStringList TdmServiceGroups::GetFieldsExcludedFromUpdate() const { return {QStringLiteral("DefaultAllocateTypeDescr")}; }

void TdmServiceGroups::LoadViewDataSet()
{
    // Has to precede the base call, which loads the list with the parameters as they stand.
    qryViewServiceGroup->ParamByName(ServiceGroupsParam::Inbound).SetAsBoolean(FIsInbound);
    TdmData::LoadViewDataSet();
}

void TdmServiceGroups::GetServiceGroups(bool Inbound, TOrvoIDStringList& List)
{
    // FIsInbound is left alone, so a later LoadViewDataSet puts the parameter back to the
    // direction chosen for the list.
    qryViewServiceGroup->ParamByName(ServiceGroupsParam::Inbound).SetAsBoolean(Inbound);
    GetEntities(List);
}
