#pragma once
// A check-box date picker seen as a nullable date: unticked means null. Edit
// forms hand it to the domain layer, which reads and writes the date through it.
#include "core/domain/un_NullDateTime.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include <QPointer>
#include <functional>

class TElDTPNullDateTime : public TNullDateTime {
public:
    // Takes over the picker's check-box handler; the one in place runs after it.
    explicit TElDTPNullDateTime(ui::NullDateTimePicker* AElDateTimePicker);
    ~TElDTPNullDateTime() override;

    using TNullDateTime::SetDateTime;
    bool GetIsNull() const override;
    void SetIsNull(bool Value) override;
    // Milliseconds are always 0.
    rtl::TDateTime GetDateTime() const override;
    void SetDateTime(rtl::TDateTime Value) override;

    ui::NullDateTimePicker* Picker() const { return FElDateTimePicker; }

private:
    struct THandler {
        TElDTPNullDateTime* Owner;
        void operator()(ui::NullDateTimePicker* Sender) const { Owner->CheckBoxChanged(Sender); }
    };
    void CheckBoxChanged(ui::NullDateTimePicker* Sender);
    QPointer<ui::NullDateTimePicker> FElDateTimePicker;
    std::function<void(ui::NullDateTimePicker*)> FSaveOnCheckboxChange;
};
