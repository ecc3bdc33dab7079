#pragma once
// Checking and storing lines' future statuses: the picker's status list, the
// server's check of one import row (line number, inbound service and status
// names to IDs), and the import of many statuses in one transaction.
//
//   TdmLineStatus dm;
//   TCheckLineFutureStatusImportRec r = dm.CheckLineFutureStatusImport("0215550001", "Fixed lines", "Pre-Allocated");
//   // r.LineFutureStatusID: the status, -1 for none, -2 for a name the server does not know
//   dm.ImportLineFutureStatuses(records);   // all or none
#include "core/data/dm_Basic.h"
#include "core/domain/un_Interfaces.h"
#include <QList>
#include <QString>
#include <memory>

class IOwnedItemList;

struct TCheckLineFutureStatusImportRec {
    int LineID = -1;
    int ServiceID = -1;
    int LineFutureStatusID = -1;
};

class ILineFutureStatusRec : public virtual IInterface {
public:
    static inline const QUuid IID{QStringLiteral("{FA2325B6-DD54-4EED-84C7-A6AAB0D5A754}")};
    virtual int getLineID() const = 0;
    virtual void setLineID(int Value) = 0;
    virtual int getLineFutureStatusID() const = 0;
    virtual void setLineFutureStatusID(int Value) = 0;
};
using ILineFutureStatusRecPtr = std::shared_ptr<ILineFutureStatusRec>;

class TLineFutureStatusRec : public TInterfacedObject, public virtual ILineFutureStatusRec {
public:
    int getLineID() const override { return FLineID; }
    void setLineID(int Value) override { FLineID = Value; }
    int getLineFutureStatusID() const override { return FLineFutureStatusID; }
    void setLineFutureStatusID(int Value) override { FLineFutureStatusID = Value; }

private:
    int FLineID = -1;
    int FLineFutureStatusID = -1;
};

class TdmLineStatus : public TdmBasic {
public:
    TdmLineStatus();
    QString ClassName() const override { return QStringLiteral("TdmLineStatus"); }

    db::Query* qryViewLineStatus = nullptr;
    db::StoredProc* spCheckLineFutureStatusImport = nullptr;
    db::StoredProc* spSaveLineStatus = nullptr;

    // "<Blank>" (-1), then every status.
    void Load(IOwnedItemList& List);
    // The three outputs, each -1 when null.
    TCheckLineFutureStatusImportRec CheckLineFutureStatusImport(const QString& LineNo, const QString& Service,
                                                                const QString& FutureStatus);
    // -1 clears the line's status.
    void ImportLineFutureStatus(int LineID, int FutureStatusID);
    // In list order, in one transaction.
    void ImportLineFutureStatuses(const QList<ILineFutureStatusRecPtr>& List);
};
