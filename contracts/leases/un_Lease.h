#pragma once
// A lease: what a contract gives a customer from an activation date-time until
// an open or closed disconnection date-time. Active while the disconnection
// date is null. Light list item, filled and saved by the lease data module.
#include "core/domain/un_NullDateTime.h"
#include "core/lists/un_ItemList.h"
#include "platform/rtl/DateTime.h"

// State of the disconnection date when the lease was read from the database.
enum class TDisconDateState { ddsNone, ddsIsNull, ddsIsNotNull };

class TOrvoLease : public TOrvoItem {
public:
    using TOrvoItem::Assign;
    void Assign(const TOrvoItem& Source) override;

    rtl::TDateTime GetActiveDate() const { return FActiveDate; }
    void SetActiveDate(rtl::TDateTime Value) { FActiveDate = Value; }
    // The lease's own holder; first read makes it null over today 23:59:59
    // (server clock), so a date control showing the null value shows that.
    virtual INullDateTimePtr GetDisconDate() const;
    // Copies value and null flag into the lease's holder.
    virtual void SetDisconDate(const INullDateTimePtr& Value);
    TDisconDateState GetOriginalDisconDateState() const { return FOriginalDisconDateState; }
    void SetOriginalDisconDateState(TDisconDateState Value) { FOriginalDisconDateState = Value; }

private:
    rtl::TDateTime FActiveDate = 0.0;
    mutable INullDateTimePtr FDisconDate;
    TDisconDateState FOriginalDisconDateState = TDisconDateState::ddsNone;
};
