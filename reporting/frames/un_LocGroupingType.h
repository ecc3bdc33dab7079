#pragma once
// Which end of a call the call-profiling report groups locations by; the
// item index of the frame's grouping combo (0, 1, 2).
enum class TLocGroupingType { lgtFrom, lgtTo, lgtNone };
