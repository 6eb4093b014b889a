#pragma once
// Registration of the platform services before start-up: each one on its own, a failure is one
// log line and the others still register.
#include <QString>
#include <functional>
#include <vector>

struct PlatformService {
    QString name;
    std::function<void()> zareiestruvaty;  // throws on failure
};

// Runs every registration; returns the names of the ones that failed.
QStringList zareiestruvatyPlatformy(const std::vector<PlatformService>& services);
