#pragma once
// What the usage documents share: a customer-or-group document with the
// "Invoice Period:" line (the account code's description, or two dates for a
// date range), column headings placed along the headings bar and detail
// fields placed under them.
#include "reporting/bases/rpt_Customer.h"
#include "billing/accountcodes/un_AccountCodes.h"
#include "core/domain/un_NullDateTime.h"
#include "core/types/un_Types.h"

class TrptUsageDocument : public TrptCustomerOrCustGroup {
    Q_OBJECT
public:
    explicit TrptUsageDocument(QWidget* AOwner = nullptr);

    // "yyyy/mm/dd - yyyy/mm/dd" for a date range, else the account code's description.
    QString PeriodText(TOrvoGenerationOption Option, int AccountID, const INullDateTimePtr& From, const INullDateTimePtr& To);
    // The caption of the period label.
    QString GetDateRange() const { return lblDateRange->caption; }

protected:
    // Shows the period (written only when it differs).
    void ShowPeriod(TOrvoGenerationOption Option, int AccountID, const INullDateTimePtr& From, const INullDateTimePtr& To);
    report::Label& AddHeading(const QString& Caption, double Left, double Width, bool Right = true);
    report::DataText& AddField(report::Band& Band, const QString& Field, const QString& Format, double Left, double Width,
                               bool Right = true);
    report::Calc& AddSum(report::Band& Band, const QString& Field, const QString& Format, double Left, double Width,
                         report::Group* Reset = nullptr);
    // A sum inside a region (a totals bar that takes the title colour).
    report::Calc& AddSum(report::Region& Region, const QString& Field, const QString& Format, double Left, double Width,
                         report::Group* Reset = nullptr);
    db::Field& Column(const QString& Name);
    // For documents whose rows carry no account: the account group never breaks.
    void DropAccountGroup();

    report::Label* lblInvoicePeriod = nullptr;
    report::Label* lblDateRange = nullptr;

private:
    IOrvoAccountCodePtr FAccountCode;
};

// A usage document over the parameters of the account-code, date-range and
// service family with a customer group: the report's properties are theirs.
template <class TParams> class TrptPeriodUsageDocument : public TrptUsageDocument {
public:
    using TrptUsageDocument::TrptUsageDocument;
    TParams& Params() { return static_cast<TParams&>(DataInterface()); }
    const TParams& Params() const { return const_cast<TrptPeriodUsageDocument*>(this)->Params(); }

    int GetCustGroupID() const override { return Params().GetCustGroupID(); }
    void SetCustGroupID(int Value) override { Params().SetCustGroupID(Value); }
    TOrvoGenerationOption GetOption() const { return Params().GetOption(); }
    void SetOption(TOrvoGenerationOption Value) { Params().SetOption(Value); }
    int GetAccountID() const { return Params().GetAccountID(); }
    void SetAccountID(int Value) { Params().SetAccountID(Value); }
    INullDateTimePtr GetStartDate() const { return Params().GetStartDate(); }
    void SetStartDate(const INullDateTimePtr& Value) { Params().SetStartDate(Value); }
    INullDateTimePtr GetEndDate() const { return Params().GetEndDate(); }
    void SetEndDate(const INullDateTimePtr& Value) { Params().SetEndDate(Value); }
    void SetServiceID(int Value) override
    {
        TrptUsageDocument::SetServiceID(Value);
        Params().SetServiceID(Value);
    }

protected:
    void ShowPeriod() { TrptUsageDocument::ShowPeriod(GetOption(), GetAccountID(), GetStartDate(), GetEndDate()); }
};
