/*
 * Drives the picker by code and by simulated user input to show that null is a state laid over a
 * stored date. While null, the text, the edit and NullableDateTime are blank, yet DateTime still
 * returns the value, and ticking the box brings it back. Without the box, the picker refuses to
 * become null.
 */
#include "platform/ui/ui_NullDateTimePicker.h"
#include <QCheckBox>
#include <QDateTimeEdit>
#include <gtest/gtest.h>

TEST(NullDateTimePicker, NullStateKeepsTheValue)
{
    ui::NullDateTimePicker p;
    EXPECT_EQ(p.DisplayFormat(), "yyyy/MM/dd");
    p.SetDateTime(QDateTime(QDate(2024, 3, 1), QTime(10, 15)));
    EXPECT_FALSE(p.IsNull());
    EXPECT_EQ(p.Text(), "2024/03/01");
    int changes = 0, boxChanges = 0;
    QObject::connect(&p, &ui::NullDateTimePicker::changed, [&] { ++changes; });
    p.OnCheckBoxChange = [&](ui::NullDateTimePicker*) { ++boxChanges; };

    p.SetChecked(false);                       // by code: no box handler
    EXPECT_TRUE(p.IsNull());
    EXPECT_EQ(p.Text(), QString());
    EXPECT_EQ(p.Edit()->text().trimmed(), QString());   // the edit shows a blank
    EXPECT_FALSE(p.NullableDateTime().isValid());
    EXPECT_EQ(p.DateTime(), QDateTime(QDate(2024, 3, 1), QTime(10, 15)));
    EXPECT_EQ(boxChanges, 0);

    p.CheckBox()->click();                     // by the user
    EXPECT_FALSE(p.IsNull());
    EXPECT_EQ(p.Text(), "2024/03/01");
    EXPECT_EQ(boxChanges, 1);
    // One change comes from SetChecked and one from the click; the first SetDateTime ran before
    // the connection.
    EXPECT_EQ(changes, 2);

    p.SetDisplayFormat("yyyy/MM/dd hh:mm");
    EXPECT_EQ(p.Text(), "2024/03/01 10:15");
    p.Edit()->setDateTime(QDateTime(QDate(2025, 1, 2), QTime(0, 0)));   // typed by the user
    EXPECT_EQ(p.Date(), QDate(2025, 1, 2));

    p.SetShowCheckBox(false);                  // without the box it is never null
    p.SetNull(true);
    EXPECT_FALSE(p.IsNull());
}
