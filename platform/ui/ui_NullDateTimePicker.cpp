/*
 * Pairs a check box with a date/time edit so that one value can be switched to null and back.
 * FValue holds the real value apart from the edit, and ShowState copies it into the edit or, for
 * null, puts the edit on its minimum, where the special text shows. FSetting is raised while code
 * changes the controls so that the two signal handlers ignore it; the setters that alter the value
 * or the tick emit changed() themselves.
 */
#include "ui_NullDateTimePicker.h"
#include "ui_Boundary.h"
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>

namespace ui {

NullDateTimePicker::NullDateTimePicker(QWidget* parent)
    : QWidget(parent), FCheck(new QCheckBox(this)), FEdit(new QDateTimeEdit(this)),
      FValue(QDate::currentDate(), QTime(0, 0)), FFormat(QStringLiteral("yyyy/MM/dd"))
{
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(2);
    lay->addWidget(FCheck);
    lay->addWidget(FEdit, 1);
    FEdit->setCalendarPopup(true);
    FEdit->setDisplayFormat(FFormat);
    // The blank shown while null: the minimum with a one-blank special text.
    FEdit->setSpecialValueText(QStringLiteral(" "));
    FCheck->setChecked(true);
    setFocusProxy(FEdit);
    ui::Connect(FCheck, &QCheckBox::toggled, this, [this](bool) {
        if (FSetting)
            return;
        ShowState();
        if (OnCheckBoxChange)
            OnCheckBoxChange(this);
        emit changed();
    });
    ui::Connect(FEdit, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& v) {
        // Checked() is tested as well, so that the minimum shown for null does not overwrite the
        // kept value.
        if (FSetting || !Checked())
            return;
        FValue = v;
        emit changed();
    });
    ShowState();
}

bool NullDateTimePicker::Checked() const
{
    // A hidden box counts as ticked. isHidden() stays false for a box whose window is merely not
    // shown yet, so an unticked one still means null there.
    return FCheck->isChecked() || FCheck->isHidden();
}

void NullDateTimePicker::SetChecked(bool v)
{
    if (FCheck->isChecked() == v)
        return;
    FSetting = true;
    FCheck->setChecked(v);
    FSetting = false;
    ShowState();
    emit changed();
}

bool NullDateTimePicker::ShowCheckBox() const
{
    return !FCheck->isHidden();
}

void NullDateTimePicker::SetShowCheckBox(bool v)
{
    FCheck->setHidden(!v);
    ShowState();
}

QDateTime NullDateTimePicker::DateTime() const
{
    return FValue;
}

void NullDateTimePicker::SetDateTime(const QDateTime& v)
{
    if (!v.isValid() || v == FValue)
        return;
    FValue = v;
    ShowState();
    emit changed();
}

QString NullDateTimePicker::DisplayFormat() const
{
    return FFormat;
}

void NullDateTimePicker::SetDisplayFormat(const QString& format)
{
    FFormat = format;
    FSetting = true;
    FEdit->setDisplayFormat(format);
    FSetting = false;
    ShowState();
}

void NullDateTimePicker::SetMinimumDateTime(const QDateTime& v)
{
    // One step below the minimum stays free for the blank of the null state.
    FSetting = true;
    FEdit->setMinimumDateTime(v.addSecs(-1));
    FSetting = false;
    // With a value of 2024/04/10, a new minimum of 2024/05/01 moves the value there and emits
    // changed(), even while unticked.
    if (FValue < v)
        SetDateTime(v);
    ShowState();
}

void NullDateTimePicker::SetMaximumDateTime(const QDateTime& v)
{
    FSetting = true;
    FEdit->setMaximumDateTime(v);
    FSetting = false;
    if (FValue > v)
        SetDateTime(v);
    ShowState();
}

void NullDateTimePicker::SetReadOnly(bool v)
{
    FReadOnly = v;
    FCheck->setEnabled(!v);
    FEdit->setReadOnly(v);
}

void NullDateTimePicker::SetNullText(const QString& text)
{
    FEdit->setSpecialValueText(text.isEmpty() ? QStringLiteral(" ") : text);
}

QString NullDateTimePicker::Text() const
{
    return Checked() ? FEdit->text() : QString();
}

void NullDateTimePicker::ShowState()
{
    FSetting = true;
    if (Checked()) {
        FEdit->setEnabled(true);
        FEdit->setDateTime(FValue);
    } else {
        // FValue is left alone here, which is what brings the old date back on the next tick.
        FEdit->setDateTime(FEdit->minimumDateTime());
        FEdit->setEnabled(false);
    }
    FSetting = false;
}

} // namespace ui
