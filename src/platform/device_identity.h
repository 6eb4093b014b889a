#pragma once
// Who this device is to the web service: a key derived from the machine's product identifier,
// and the operating system's name and version.
#include <QString>

// First 32 lower-case hex digits of SHA-256 of the UTF-8 bytes of `productId`.
QString deviceKeyFor(const QString& productId);
// The device key of this machine (Windows: the installation's product id; Linux: the machine id).
QString deviceKey();
// The platform name, "-", and its version text, e.g. "linux-Debian GNU/Linux 12 (bookworm)".
QString operatingSystemText();
