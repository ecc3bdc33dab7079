#pragma once
// A drop-down of colours: every named colour of rtl::ColorNames with its
// swatch, shown by its name without the "cl" ("Money Green"). A value that
// has no name is offered as one more entry under its "$" text, so that
// showing and saving a row keeps the colour it had.
//
//   auto* box = new ui::ColorBox(this);
//   box->SetSelected(rtl::StringToColorDef(text, rtl::clBlack));
//   text = rtl::ColorToString(box->Selected());
#include "platform/rtl/ColorText.h"

#include <QColor>
#include <QComboBox>

namespace ui {

class ColorBox : public QComboBox {
    Q_OBJECT
public:
    explicit ColorBox(QWidget* parent = nullptr);

    // The chosen colour; black while nothing is chosen.
    rtl::TColor Selected() const;
    void SetSelected(rtl::TColor Value);
    // The entry of a value, -1 when it has none.
    int IndexOfColor(rtl::TColor Value) const;
};

// What a colour looks like on screen: system colours from the application's
// palette, clNone and clDefault transparent.
QColor ToQColor(rtl::TColor Value);
// A stored colour text on screen: a colour name or "$00BBGGRR" as
// rtl::StringToColor reads it, else a decimal colour number; Fallback for any
// other text.
QColor ColorTextToQColor(const QString& Text, const QColor& Fallback);

} // namespace ui
