/*
 * Turns stored colour values and texts into Qt colours and fills a combo box with named ones. Each
 * entry carries its colour value as item data, and both selecting and reading back work on that
 * number, not on the caption. ToQColor is the shared step: the swatches and ColorTextToQColor go
 * through it.
 */
#include "ui_ColorBox.h"

#include <QApplication>
#include <QPalette>
#include <QPixmap>

namespace ui {

namespace {

// "clMoneyGreen" -> "Money Green", "cl3DDkShadow" -> "3DDk Shadow".
QString ColorBoxCaption(const QString& Name)
{
    const QString bare = Name.startsWith(QLatin1String("cl")) ? Name.mid(2) : Name;
    QString caption;
    for (int i = 0; i < bare.size(); ++i) {
        // A blank goes only between a lower-case letter and a capital, so a run of capitals such
        // as "DD" stays together.
        if (i > 0 && bare.at(i).isUpper() && bare.at(i - 1).isLower())
            caption += QLatin1Char(' ');
        caption += bare.at(i);
    }
    return caption;
}

// The pixmap is filled once, so the swatch of a system colour keeps the palette in force when its
// entry was made.
QIcon ColorBoxSwatch(rtl::TColor Value)
{
    QPixmap swatch(16, 12);
    swatch.fill(ToQColor(Value));
    return QIcon(swatch);
}

} // namespace

QColor ToQColor(rtl::TColor Value)
{
    // Tested first, because the branches below would read these two markers as a palette index or
    // as an RGB value.
    if (Value == rtl::clNone || Value == rtl::clDefault)
        return Qt::transparent;
    const auto raw = std::uint32_t(Value);
    if ((raw & 0xFF000000u) == std::uint32_t(rtl::clSystemColor)) {
        const QPalette palette = QApplication::palette();
        switch (raw & 0xFFu) {
        case 5: return palette.color(QPalette::Base);                        // window
        case 6: case 8: return palette.color(QPalette::Text);                // window frame, window text
        case 7: return palette.color(QPalette::WindowText);                  // menu text
        case 13: case 29: return palette.color(QPalette::Highlight);
        case 14: return palette.color(QPalette::HighlightedText);
        case 16: return palette.color(QPalette::Dark);                       // button shadow
        case 17: return palette.color(QPalette::Disabled, QPalette::Text);   // grey text
        case 18: return palette.color(QPalette::ButtonText);
        case 20: return palette.color(QPalette::Light);                      // button highlight
        case 21: return palette.color(QPalette::Shadow);
        case 22: return palette.color(QPalette::Midlight);
        case 23: return palette.color(QPalette::ToolTipText);
        case 24: return palette.color(QPalette::ToolTipBase);
        case 15: return palette.color(QPalette::Button);                     // button face
        default: return palette.color(QPalette::Window);
        }
    }
    // Red sits in the lowest byte and blue in the third: $00FF8000 gives red 0, green 128, blue
    // 255.
    return QColor(int(raw & 0xFFu), int((raw >> 8) & 0xFFu), int((raw >> 16) & 0xFFu));
}

QColor ColorTextToQColor(const QString& Text, const QColor& Fallback)
{
    if (const std::optional<rtl::TColor> named = rtl::StringToColor(Text))
        return ToQColor(*named);
    bool ok = false;
    // Decimal only: "255" becomes pure red, while a number too large for an int fails and gives
    // Fallback.
    const int number = Text.trimmed().toInt(&ok);
    return ok ? ToQColor(number) : Fallback;
}

ColorBox::ColorBox(QWidget* parent) : QComboBox(parent)
{
    for (const rtl::ColorName& c : rtl::ColorNames())
        addItem(ColorBoxSwatch(c.Value), ColorBoxCaption(QLatin1String(c.Name)), c.Value);
    // Qt makes the first item added to an empty combo box current; without this line a new box
    // would look as if a colour had been chosen.
    setCurrentIndex(-1);
}

rtl::TColor ColorBox::Selected() const { return currentIndex() < 0 ? rtl::clBlack : rtl::TColor(currentData().toInt()); }

int ColorBox::IndexOfColor(rtl::TColor Value) const { return findData(Value); }

void ColorBox::SetSelected(rtl::TColor Value)
{
    int index = IndexOfColor(Value);
    // The added entry stays in the list, so selecting the same value again finds it and adds no
    // second one.
    if (index < 0) {
        addItem(ColorBoxSwatch(Value), rtl::ColorToString(Value), Value);
        index = count() - 1;
    }
    setCurrentIndex(index);
}

} // namespace ui
