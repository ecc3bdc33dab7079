#pragma once
// Small text helpers every report's outputs share: usage amounts as text, and
// text in the workstation's ANSI code page of the original (Windows-1252).
#include "core/types/un_Types.h"
#include "platform/rtl/AnsiText.h"
#include <QByteArray>
#include <QString>
#include <QtGlobal>

// An amount of data with its unit; "#0,.#", a blank and the unit.
struct TDataUnit {
    double Units = 0;
    QString UnitName;
    QString ToString() const;
};

// A usage amount by its call type group: data in kB as kB, MB or GB; SMS as
// messages (from 60 up the amount is in seconds of 60 a message); voice as
// decimal minutes or h:mm:ss.
QString FormatUsage(CallTypeGroup AGroup, bool AMinutes, bool ATrim, qint64 AAmount);

// The text as Windows-1252 bytes, with the nearest character of the page (or
// "?") for one it lacks: the one conversion of every text and CSV output.
using rtl::AnsiBytes;
