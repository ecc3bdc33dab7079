#pragma once
// A line allocation of an SMS-gateway contract, with the account details the
// gateway receives when the allocation is inserted. None of them is read back
// from the database; the password is never kept anywhere but in this object
// and the insert's parameter.
#include "un_LineAllocation.h"

class TOrvoGatewayLineAllocation : public TOrvoLineAllocation {
public:
    using TOrvoLineAllocation::Assign;
    // The line-allocation part, then the account details except ConfirmPassword.
    void Assign(const TOrvoItem& Source) override;
    INullDateTimePtr GetDisconDate() const override { return TOrvoLineAllocation::GetDisconDate(); }
    void SetDisconDate(const INullDateTimePtr& Value) override { TOrvoLineAllocation::SetDisconDate(Value); }

    QString GetPassword() const { return FPassword; }
    void SetPassword(const QString& Value) { FPassword = Value; }
    QString GetConfirmPassword() const { return FConfirmPassword; }
    void SetConfirmPassword(const QString& Value) { FConfirmPassword = Value; }
    bool GetPrepaid() const { return FPrepaid; }
    void SetPrepaid(bool Value) { FPrepaid = Value; }
    rtl::Currency GetCreditAmount() const { return FCreditAmount; }
    void SetCreditAmount(rtl::Currency Value) { FCreditAmount = Value; }
    QString GetCellNo() const { return FCellNo; }
    void SetCellNo(const QString& Value) { FCellNo = Value; }
    QString GetName() const { return FName; }
    void SetName(const QString& Value) { FName = Value; }
    QString GetEmailAddr() const { return FEmailAddr; }
    void SetEmailAddr(const QString& Value) { FEmailAddr = Value; }

private:
    QString FPassword;
    QString FConfirmPassword;
    bool FPrepaid = false;
    rtl::Currency FCreditAmount;
    QString FCellNo;
    QString FName;
    QString FEmailAddr;
};

class TOrvoGatewayLineAllocationList : public TOrvoLineAllocationList {
public:
    TOrvoGatewayLineAllocationList() : TOrvoLineAllocationList(TOrvoItemClass::Of<TOrvoGatewayLineAllocation>()) {}
    TOrvoGatewayLineAllocation* GetGatewayAllocation(int Index) const
    {
        return static_cast<TOrvoGatewayLineAllocation*>(GetItem(Index));
    }
};
