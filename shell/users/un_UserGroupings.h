#pragma once
// User groupings (dbo.UserGrouping): named ways of dividing users into groups,
// such as the departments (grouping 4). A grouping row names the table of its
// groups and the table linking users to them; the client passes only IDs.
#include "core/data/un_DataInterface.h"
#include "core/domain/un_OrvoID.h"

class IOwnedItemList;
class TOrvoItemList;
class TdmUserGroupings;

// The departments grouping.
inline constexpr int OrvoDepartmentsUserGroupingID = 4;

class IOrvoUserGrouping : public virtual IOrvoPersistentObject {
public:
    static inline const QUuid IID{QStringLiteral("{CD14D06E-D494-490A-B1F9-15A4F08D6729}")};
    virtual QString GetDescription() const = 0;
    virtual void SetDescription(const QString& Value) = 0;
    virtual QString GetGroupTable() const = 0;
    virtual void SetGroupTable(const QString& Value) = 0;
    virtual QString GetLinkPrimaryKey() const = 0;
    virtual void SetLinkPrimaryKey(const QString& Value) = 0;
    virtual QString GetLinkTable() const = 0;
    virtual void SetLinkTable(const QString& Value) = 0;
    virtual QString GetPrimaryKey() const = 0;
    virtual void SetPrimaryKey(const QString& Value) = 0;
};
using IOrvoUserGroupingPtr = std::shared_ptr<IOrvoUserGrouping>;

void CopyOrvoUserGrouping(const IOrvoUserGrouping& Source, IOrvoUserGrouping& Destination);

class TOrvoUserGrouping : public TOrvoID, public virtual IOrvoUserGrouping {
public:
    TOrvoUserGrouping();
    ORVO_FIELD_STR_ASIS(Description, "Description")
    ORVO_FIELD_STR_ASIS(GroupTable, "GroupTableName")
    ORVO_FIELD_STR_ASIS(LinkPrimaryKey, "LinkPrimaryKey")
    ORVO_FIELD_STR_ASIS(LinkTable, "LinkTableName")
    ORVO_FIELD_STR_ASIS(PrimaryKey, "PrimaryKeyName")
    void Copy_(const IOrvoPersistentObject& Source) override;
};

class TOrvoUserGroupings : public TDataInterface {
public:
    TOrvoUserGroupings();
    void RefreshUserGroups(int UserGroupingID);
    db::DataSet* GetUserGroups() const;
    void GetUserGroups(int UserGroupingID, TOrvoItemList& List, int OfficeID);
    void GetUserGroups(int UserGroupingID, IOwnedItemList& List, int OfficeID);
    // Writes the membership of every person of the list, changed or not.
    void UpdateGroup(int UserGroupingID, const TOrvoItemList& Persons, int GroupID);
    void UpdateUsersGroup(int UserGroupingID, int ContactID, bool InGroup, int GroupID);

    TdmUserGroupings& Dm() const;
};
