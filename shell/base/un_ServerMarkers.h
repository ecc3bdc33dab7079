#pragma once
// Texts the database puts into the message of an error it raises to steer
// every running client: a fixed text, a colon, a blank and a fixed GUID.
#include <QString>

// Starts the forced update (fn::ForceOrvoUpdate).
inline constexpr const char* OrvoForceUpdateMarker = "ORVO_FORCE_UPDATE: {3D2B2691-1F1E-41F2-9329-95D4101851E9}";
// Closes the main window without the exit question.
inline constexpr const char* OrvoTerminateMarker = "ORVO_TERMINATE_CLIENT: {4C83532D-2442-449A-8077-1D855B95AD9D}";

inline bool HasForceUpdateMarker(const QString& AMessage)
{
    return AMessage.contains(QLatin1String(OrvoForceUpdateMarker));
}
inline bool HasTerminateMarker(const QString& AMessage)
{
    return AMessage.contains(QLatin1String(OrvoTerminateMarker));
}
