#pragma once
// A view permission: the database row behind a security ID (description and
// a test-database flag), its domain object and its data-access object.
#include "core/data/un_DataInterface.h"
#include "core/domain/un_OrvoID.h"

class IOrvoViewPermission : public virtual IOrvoPersistentObject {
public:
    static inline const QUuid IID{QStringLiteral("{2489DC6F-2951-4D95-B09C-5002AEE6FCEB}")};
    virtual QString GetDescription() const = 0;
    virtual void SetDescription(const QString& Value) = 0;
    virtual bool GetTestDatabaseOnly() const = 0;
    virtual void SetTestDatabaseOnly(bool Value) = 0;
};
using IOrvoViewPermissionPtr = std::shared_ptr<IOrvoViewPermission>;

void CopyOrvoViewPermission(const IOrvoViewPermission& Source, IOrvoViewPermission& Destination);

class TOrvoViewPermission : public TOrvoID, public virtual IOrvoViewPermission {
public:
    TOrvoViewPermission();
    ORVO_FIELD_STR(Description, "Description")
    ORVO_FIELD_BOOL(TestDatabaseOnly, "TestDatabaseOnly")
    void Copy_(const IOrvoPersistentObject& Source) override;
};

class TOrvoViewPermissions : public TDataInterface {
public:
    TOrvoViewPermissions();
};

// A new view permission (ID -1), from the factory.
IOrvoViewPermissionPtr CreateViewPermission();
// Registers the class with the domain object factory (the shell's start-up).
void RegisterViewPermissionDomainClasses();
