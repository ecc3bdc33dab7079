#pragma once
// A line's hunt-group cancellation record: the workbook it was filed with, its
// status (-1: none) and reference number. A line holds at most one; the line
// record reads and stores it with the line, and keeps a copy of what it is
// given (CloneOrvoHuntGroupCancel).
//
// The whole unit is in this header.
//
//   auto cancel = std::make_shared<TOrvoHuntGroupCancel>();
//   cancel->SetStatusID(1);
//   line->SetOrvoHuntGroupCancel(cancel);   // the line stores a copy
#include "core/domain/un_Interfaces.h"
#include "platform/rtl/DateTime.h"
#include <QString>
#include <QUuid>
#include <memory>

class IOrvoHuntGroupCancel;
using IOrvoHuntGroupCancelPtr = std::shared_ptr<IOrvoHuntGroupCancel>;

class IOrvoHuntGroupCancel : public virtual IInterface {
public:
    static inline const QUuid IID{QStringLiteral("{7AACA1FF-71A4-4031-8A78-E98E29A79292}")};
    virtual int GetId() const = 0;
    virtual void SetId(int Value) = 0;
    virtual int GetLineID() const = 0;
    virtual void SetLineID(int Value) = 0;
    virtual QString GetExcelSpreadsheetName() const = 0;
    virtual void SetExcelSpreadsheetName(const QString& Value) = 0;
    virtual int GetStatusID() const = 0;
    virtual void SetStatusID(int Value) = 0;
    virtual QString GetRefNo() const = 0;
    virtual void SetRefNo(const QString& Value) = 0;
    virtual rtl::TDateTime GetTimeStamped() const = 0;
    virtual void SetTimeStamped(rtl::TDateTime Value) = 0;
};

class TOrvoHuntGroupCancel : public TInterfacedObject, public virtual IOrvoHuntGroupCancel {
public:
    int GetId() const override { return FId; }
    void SetId(int Value) override { FId = Value; }
    int GetLineID() const override { return FLineID; }
    void SetLineID(int Value) override { FLineID = Value; }
    QString GetExcelSpreadsheetName() const override { return FExcelSpreadsheetName; }
    void SetExcelSpreadsheetName(const QString& Value) override { FExcelSpreadsheetName = Value; }
    int GetStatusID() const override { return FStatusID; }
    void SetStatusID(int Value) override { FStatusID = Value; }
    QString GetRefNo() const override { return FRefNo; }
    void SetRefNo(const QString& Value) override { FRefNo = Value; }
    rtl::TDateTime GetTimeStamped() const override { return FTimeStamped; }
    void SetTimeStamped(rtl::TDateTime Value) override { FTimeStamped = Value; }

private:
    int FId = -1;
    int FLineID = -1;
    QString FExcelSpreadsheetName;
    int FStatusID = -1;
    QString FRefNo;
    rtl::TDateTime FTimeStamped = 0.0;
};

// A new record holding a copy of Source; nil for nil.
inline IOrvoHuntGroupCancelPtr CloneOrvoHuntGroupCancel(const IOrvoHuntGroupCancelPtr& Source)
{
    if (!Source)
        return nullptr;
    auto copy = std::make_shared<TOrvoHuntGroupCancel>();
    copy->SetId(Source->GetId());
    copy->SetLineID(Source->GetLineID());
    copy->SetExcelSpreadsheetName(Source->GetExcelSpreadsheetName());
    copy->SetStatusID(Source->GetStatusID());
    copy->SetRefNo(Source->GetRefNo());
    copy->SetTimeStamped(Source->GetTimeStamped());
    return copy;
}
