#include "platform/obrobnyk_adres.h"

#include <QProcess>
#include <QTimer>

#include <memory>

void yeObrobnykAdres(const QString& scheme, QObject* context, std::function<void(bool)> vidpovid) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    auto* xdgMime = new QProcess(context);
    // The first of the answer, a failure to start and the time running out counts.
    auto vidpovisty = std::make_shared<std::function<void(bool)>>(std::move(vidpovid));
    auto odynRaz = [xdgMime, vidpovisty](bool ye) {
        if (!*vidpovisty) return;
        std::exchange(*vidpovisty, nullptr)(ye);
        xdgMime->deleteLater();
    };
    QObject::connect(xdgMime, &QProcess::finished, xdgMime, [xdgMime, odynRaz](int code, QProcess::ExitStatus status) {
        odynRaz(status == QProcess::NormalExit && code == 0 && !xdgMime->readAllStandardOutput().trimmed().isEmpty());
    });
    QObject::connect(xdgMime, &QProcess::errorOccurred, xdgMime, [odynRaz](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) odynRaz(false);
    });
    // A desktop that takes longer than this to answer has nothing to open the address with soon.
    QTimer::singleShot(5000, xdgMime, [odynRaz] { odynRaz(false); });
    xdgMime->start(QStringLiteral("xdg-mime"), {"query", "default", "x-scheme-handler/" + scheme});
#else
    Q_UNUSED(scheme);
    QTimer::singleShot(0, context, [vidpovid = std::move(vidpovid)] { vidpovid(false); });
#endif
}
