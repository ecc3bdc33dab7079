#pragma once
// Secrets the program must replay to a peer (FTP, SMS gateways, service
// log-ins) are kept sealed in the database: AES-256-GCM under a key made once
// per installation and kept in the installation's private settings file.
// A stored value without the marker predates sealing and is read as it is,
// so an existing database keeps working.
#include <QString>

class TSecretBox {
public:
    static constexpr const char* Marker = "orvo-sealed:v1:";

    // "" stays "" (no secret); anything else comes back sealed.
    static QString Seal(const QString& clearText);
    // Throws EOrvoException("A stored secret could not be read.") when a sealed
    // value fails its check (another installation's key, or altered).
    static QString Open(const QString& storedText);
    static bool IsSealed(const QString& storedText);
};
