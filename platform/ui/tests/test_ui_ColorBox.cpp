/*
 * Checks how colour values turn into Qt colours, and how the colour box lists named values and
 * adds an unnamed one.
 */
#include "platform/ui/ui_ColorBox.h"

#include <QApplication>
#include <QPalette>
#include <gtest/gtest.h>

TEST(ColorBox, SwatchesReadRedFromTheLowestByteAndSystemColoursFromThePalette)
{
    EXPECT_EQ(ui::ToQColor(rtl::clRed), QColor(255, 0, 0));
    EXPECT_EQ(ui::ToQColor(0xFF0000), QColor(0, 0, 255));
    // The bytes read from the low end: 0x56 is red, 0x34 green and 0x12 blue.
    EXPECT_EQ(ui::ToQColor(0x00123456), QColor(0x56, 0x34, 0x12));
    EXPECT_EQ(ui::ToQColor(rtl::TColor(0xFF00000Fu)), QApplication::palette().color(QPalette::Button));   // button face
    EXPECT_EQ(ui::ToQColor(rtl::clNone).alpha(), 0);
}

TEST(ColorBox, OffersEveryNamedColourAndKeepsAnUnnamedOne)
{
    ui::ColorBox box;
    EXPECT_EQ(box.count(), int(rtl::ColorNames().size()));
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_EQ(box.Selected(), rtl::clBlack) << "nothing chosen reads as black";
    box.SetSelected(0xC0DCC0);
    EXPECT_EQ(box.currentText(), QStringLiteral("Money Green"));
    box.SetSelected(rtl::TColor(0xFF00000Fu));
    EXPECT_EQ(box.currentText(), QStringLiteral("Btn Face"));

    box.SetSelected(0x00123456);
    EXPECT_EQ(box.currentText(), QStringLiteral("$00123456"));
    EXPECT_EQ(box.Selected(), 0x00123456);
    // Going to red and back makes the box meet the unnamed value a second time; it must find the
    // entry it already has, so the count grows by one, not two.
    box.SetSelected(rtl::clRed);
    box.SetSelected(0x00123456);
    EXPECT_EQ(box.count(), int(rtl::ColorNames().size()) + 1) << "the unnamed value is offered once";
}
