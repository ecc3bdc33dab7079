/*
 * Keeps user groups in the database through a persistent object, a list front and the data module
 * beneath both. The object names the module's class, the front creates its own instance, and the
 * module's definition in turn makes new objects. One query reads a single group, the other the
 * searchable list.
 */
#include "un_UserControlGroups.h"
#include "core/data/un_dbProcedures.h"
#include "dm_UserControlGroups.h"
#include "platform/data/DataSet.h"

using db::FieldType;

void CopyOrvoUserControlGroup(const IOrvoUserControlGroup& Source, IOrvoUserControlGroup& Destination)
{
    Destination.SetDescription(Source.GetDescription());
    Destination.SetEMailAddr(Source.GetEMailAddr());
}

TOrvoUserControlGroup::TOrvoUserControlGroup() : TOrvoID(DataModuleClassOf<TdmUserControlGroups>()) {}

void TOrvoUserControlGroup::Copy_(const IOrvoPersistentObject& Source)
{
    TOrvoID::Copy_(Source);
    // The interface derives virtually from the persistent one, so only a dynamic cast can reach
    // it. A source of another type passes on its base part alone and leaves both texts here
    // unchanged.
    if (const auto* src = dynamic_cast<const IOrvoUserControlGroup*>(&Source))
        CopyOrvoUserControlGroup(*src, *this);
}

TOrvoUserControlGroups::TOrvoUserControlGroups() : TDataInterface(std::make_unique<TdmUserControlGroups>()) {}

TdmUserControlGroups::TdmUserControlGroups()
{
    qryGetUserControlGroup = AddQuery(QStringLiteral("qryGetUserControlGroup"),
                                      QStringLiteral("EXEC dbo.spGetGroupContactControl @GroupID = :GroupID"),
                                      {{"GroupID", FieldType::Integer}});
    // The statement is a procedure call that names no table, so the table for updates is given
    // here.
    qryGetUserControlGroup->GetUpdateOptions().UpdateTableName = QStringLiteral("dbo.GroupContactControl");
    qryGetUserControlGroup->GetUpdateOptions().CheckReadOnly = false;
    qryViewUserControlGroups = AddQuery(QStringLiteral("qryViewUserControlGroups"),
                                        QStringLiteral("EXEC dbo.spViewUserControlGroups @SearchColumn = :SearchColumn, "
                                                       "@SearchText = :SearchText"),
                                        {SearchColumnParam, SearchTextParam});
}

TdmDataDef TdmUserControlGroups::GetDataDef() const
{
    return {[] { return IOrvoPersistentObjectPtr(std::make_shared<TOrvoUserControlGroup>()); }, QStringLiteral("GroupContactControl")};
}

db::DataSet* TdmUserControlGroups::GetDataSet() { return qryGetUserControlGroup; }
db::DataSet* TdmUserControlGroups::GetViewDataset() { return qryViewUserControlGroups; }
