/*
 * Calls the registrations in list order and catches whatever each one throws, so a failure costs
 * only its own service; an empty result means that all of them registered.
 */
#include "platform/platformy.h"

#include <QStringList>
#include <QtDebug>
#include <exception>

QStringList zareiestruvatyPlatformy(const std::vector<PlatformService>& services) {
    QStringList failed;
    for (const PlatformService& service : services) {
        try {
            service.zareiestruvaty();
        } catch (const std::exception& error) {
            qWarning().noquote() << "platform service" << service.name << "failed:" << error.what();
            failed << service.name;
        } catch (...) {
            qWarning().noquote() << "platform service" << service.name << "failed: unknown error";
            failed << service.name;
        }
    }
    return failed;
}
