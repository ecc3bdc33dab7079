/*
 * Declares a single audit entry, as an interface with a class of named fields behind it, and a
 * separate class that inserts entries through a data module. The inserting class takes plain
 * values and needs no entry object. A report's destination becomes one of the audit type numbers
 * below, which travels on as an int.
 */
#pragma once
// Audit entries: the domain object over a row of dbo.Audit, and the front
// through which the session and the report framework write entries.
#include "core/data/un_DataInterface.h"
#include "un_OrvoID.h"

class TdmAuditEntries;

// The base is virtual so that a class which also inherits IOrvoPersistentObject virtually by
// another path holds a single copy of it.
class IOrvoAuditEntry : public virtual IOrvoPersistentObject {
public:
    static inline const QUuid IID{QStringLiteral("{6160AC80-F9DB-4520-9732-C5CF14A91279}")};
    virtual int GetAuditTypeID() const = 0;
    virtual void SetAuditTypeID(int Value) = 0;
    virtual QString GetDescription() const = 0;
    virtual QString GetEntityName() const = 0;
    virtual void SetEntityName(const QString& Value) = 0;
    virtual rtl::TDateTime GetTimeStamped() const = 0;
    virtual QString GetUserID() const = 0;
    virtual void SetUserID(const QString& Value) = 0;
    virtual QString GetWSID() const = 0;
    virtual void SetWSID(const QString& Value) = 0;
};
using IOrvoAuditEntryPtr = std::shared_ptr<IOrvoAuditEntry>;

void CopyOrvoAuditEntry(const IOrvoAuditEntry& Source, IOrvoAuditEntry& Destination);

class TOrvoAuditEntry : public TOrvoID, public virtual IOrvoAuditEntry {
public:
    TOrvoAuditEntry();
    // UserID is the one field here whose quoted name differs from its property: it is bound to
    // contactID.
    ORVO_FIELD_INT(AuditTypeID, "AuditTypeID")
    ORVO_FIELD_GET_STR(Description, "Description")
    ORVO_FIELD_STR(EntityName, "EntityName")
    ORVO_FIELD_GET_DATETIME(TimeStamped, "TimeStamped")
    ORVO_FIELD_STR(UserID, "contactID")
    ORVO_FIELD_STR(WSID, "WSID")
    void Copy_(const IOrvoPersistentObject& Source) override;
};

// Audit types the client writes.
enum TOrvoAuditType : int {
    // These numbers are written with the entries, so changing one would make it disagree with
    // entries already stored. The sequence skips 10.
    atReportPrinted = 4,
    atLoggedOn = 5,
    atLoggedOff = 6,
    atReportScreen = 7,
    atReportFaxed = 8,
    atReportEmailed = 9,
    atReportFile = 11,
};

class TOrvoAuditEntries : public TDataInterface {
public:
    TOrvoAuditEntries();
    void InsertAuditEntity(const QString& ADesc, int AAuditTypeID, const QString& AEntityName);
    void AuditReportDone(TOrvoReportDestination ADestination, const QString& AReportName, const QString& AAuditDescription);
    void SetCatID(const QString& Value);
    void SetTypeID(const QString& Value);
    static int AuditTypeOf(TOrvoReportDestination ADestination);

private:
    TdmAuditEntries& Dm() const;
};
