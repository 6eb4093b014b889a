/*
 * Hashes an identifier supplied by the operating system into a repeatable device key, so the
 * identifier itself is not part of the key, and joins the platform's name with its version text.
 */
#include "platform/device_identity.h"

#include <QCryptographicHash>
#include <QSysInfo>

#ifdef Q_OS_WIN
#include <QSettings>
#endif

namespace {
QString productIdentifier() {
#ifdef Q_OS_WIN
    const QSettings registry("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion",
                             QSettings::NativeFormat);
    return registry.value("ProductId").toString();
#else
    return QString::fromUtf8(QSysInfo::machineUniqueId());
#endif
}

QString platformName() {
#if defined(Q_OS_WIN)
    return "windows";
#elif defined(Q_OS_MACOS)
    return "macos";
#else
    // Qt gives the kernel's name in lower case, "linux" on Linux.
    return QSysInfo::kernelType();
#endif
}
}  // namespace

QString deviceKeyFor(const QString& productId) {
    // Each byte makes two hex digits, so 32 digits keep the first 16 of the digest's 32 bytes.
    return QString::fromLatin1(
        QCryptographicHash::hash(productId.toUtf8(), QCryptographicHash::Sha256).toHex().left(32));
}

QString deviceKey() { return deviceKeyFor(productIdentifier()); }

QString operatingSystemText() { return platformName() + "-" + QSysInfo::prettyProductName(); }
