#pragma once
// User groups (dbo.GroupContactControl): the groups whose view permissions
// their members hold; other subsystems list them through the front.
#include "core/data/un_DataInterface.h"
#include "core/domain/un_OrvoID.h"

class IOrvoUserControlGroup : public virtual IOrvoPersistentObject {
public:
    static inline const QUuid IID{QStringLiteral("{F290D816-AE51-4EE6-86E4-95B885E225C1}")};
    virtual QString GetDescription() const = 0;
    virtual void SetDescription(const QString& Value) = 0;
    virtual QString GetEMailAddr() const = 0;
    virtual void SetEMailAddr(const QString& Value) = 0;
};
using IOrvoUserControlGroupPtr = std::shared_ptr<IOrvoUserControlGroup>;

void CopyOrvoUserControlGroup(const IOrvoUserControlGroup& Source, IOrvoUserControlGroup& Destination);

class TOrvoUserControlGroup : public TOrvoID, public virtual IOrvoUserControlGroup {
public:
    TOrvoUserControlGroup();
    // Empty texts are stored as empty texts.
    ORVO_FIELD_STR_ASIS(Description, "Description")
    ORVO_FIELD_STR_ASIS(EMailAddr, "EMailAddr")
    void Copy_(const IOrvoPersistentObject& Source) override;
};

class TOrvoUserControlGroups : public TDataInterface {
public:
    TOrvoUserControlGroups();
};
