/*
 * Splits a user into an interface that callers and copies work with, and TOrvoUser, which keeps
 * the values in its data set. TOrvoUsers stands apart from the single object: it is the front for
 * lists, filters and grants, and hands its calls to a TdmUsers of its own.
 */
#pragma once
// Users: a user is a person row of dbo.CustContact who logs in. The narrow
// domain object the shell needs, and the users front (person lists, group
// memberships of a user grouping, customer view permissions).
#include "core/data/un_DataInterface.h"
#include "core/domain/un_OrvoID.h"

class QWidget;
class TdmUsers;
class TOrvoIDStringList;
class TOrvoItemList;
class TUserPermissionsList;

// The virtual base lets an implementation inherit from several such interfaces and still contain
// one persistent object.
class IOrvoUser : public virtual IOrvoPersistentObject {
public:
    static inline const QUuid IID{QStringLiteral("{3A35525B-CB74-479B-B953-C2C66971DB11}")};
    virtual QString GetEmailAddress() const = 0;
    virtual void SetEmailAddress(const QString& Value) = 0;
    virtual QString GetFirstName() const = 0;
    virtual void SetFirstName(const QString& Value) = 0;
    // No setter, because it is composed from the last and first names.
    virtual QString GetFullName() const = 0;
    virtual QString GetLastName() const = 0;
    virtual void SetLastName(const QString& Value) = 0;
    virtual QString GetLoginName() const = 0;
    virtual void SetLoginName(const QString& Value) = 0;
    virtual QString GetNote() const = 0;
    virtual void SetNote(const QString& Value) = 0;
    virtual int GetOfficeID() const = 0;
    virtual void SetOfficeID(int Value) = 0;
    // Note the spelling: PassWord in the getter, Password in the setter.
    virtual rtl::TDateTime GetPassWordChangedDT() const = 0;
    virtual void SetPasswordChangedDT(rtl::TDateTime Value) = 0;
};
using IOrvoUserPtr = std::shared_ptr<IOrvoUser>;

// Works through the interfaces, so the two objects may be of different classes; the ID stays as it
// is.
void CopyOrvoUser(const IOrvoUser& Source, IOrvoUser& Destination);

class TOrvoUser : public TOrvoID, public virtual IOrvoUser {
public:
    TOrvoUser();
    // The second argument names the column, which can differ from the accessor, as with Login for
    // LoginName.
    ORVO_FIELD_STR(EmailAddress, "EMailAddr")
    ORVO_FIELD_STR(FirstName, "FirstName")
    QString GetFullName() const override;
    ORVO_FIELD_STR(LastName, "LastName")
    ORVO_FIELD_STR(LoginName, "Login")
    ORVO_FIELD_STR(Note, "Note")
    int GetOfficeID() const override;
    void SetOfficeID(int Value) override;   // -1 is stored as the number
    rtl::TDateTime GetPassWordChangedDT() const override;
    void SetPasswordChangedDT(rtl::TDateTime Value) override;

    void Copy_(const IOrvoPersistentObject& Source) override;
    // Throws on an invalid e-mail address, a blank last name or an office of -1.
    void Validate() override;
};

class TOrvoUsers : public TDataInterface {
public:
    TOrvoUsers();

    bool GetFilterCanOwnCustomer() const;
    void SetFilterCanOwnCustomer(bool Value);
    void SetDeptGroups(const QString& Value);
    void SetOfficeID(int Value);
    int GetCustID() const;
    void SetCustID(int Value);
    void SetActiveVoskQelContactsOnly(bool Value);
    void GetEntities(TOrvoIDStringList& List);
    void GetUserGroupList(TOrvoIDStringList& List);
    void ViewGroupsForUser(int UserGroupingID, int ContactID, QWidget& Control);
    void SaveGroupsForUser(int UserGroupingID, int ContactID, QWidget& Control);
    void RefreshViewUsersForGroup(int UserGroupingID, int GroupID);
    void GetUsersForGroupList(TOrvoItemList& List);
    int GetViewPermissionUserID() const;
    void SetViewPermissionUserID(int Value);
    // A reference, not a copy: the caller works on the module's own list.
    TUserPermissionsList& ViewPermissions();
    void UpdateViewPermCust(int ContactID, int CustID, bool CanView);
    // From is the user who may look, To the one whose customers he may see.
    void UpdateViewPermUser(int ContactIDFrom, int ContactIDTo, bool CanView);

    // The module is just forward-declared here, so code that uses the result must include
    // dm_Users.h.
    TdmUsers& Dm() const;
};
