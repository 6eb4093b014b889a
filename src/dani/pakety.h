#pragma once
// Packages on the device, all below the application cache directory C:
//   C/igry/⟨code⟩            an installed package, with "versia.txt" (the installed version)
//   C/igry/⟨code⟩.zip        the archive while it is downloaded and unpacked
//   C/igry/tmp⟨code⟩         the unpacking folder, renamed to C/igry/⟨code⟩ when complete
//   C/igry/⟨code⟩.log        why the last install of that collection failed
// Installs and deletes run on worker threads and give back a truth value.
#include <QByteArray>
#include <QFuture>
#include <QString>
#include <atomic>
#include <memory>

inline constexpr const char* tekaKnyg = "/igry";

// C/igry/⟨code⟩.
QString tekaPaketu(const QString& cacheDir, const QString& kod);

// How far an install's download has come: written by its worker, read by the screen.
struct PostupUstanovky {
    std::atomic<qint64> otrymano{0};     // bytes received
    std::atomic<qint64> usyogo{-1};      // bytes in all; -1 while unknown
    std::atomic<bool> skasovano{false};  // set to stop the download; the install then fails
};
using PostupPtr = std::shared_ptr<PostupUstanovky>;

// GETs `url` into the file `path` (the status is not examined) and returns "OK"; fails with
// HttpError. Blocks its thread on a local event loop: for worker threads only. `postup`, when
// given, follows the download and can stop it.
QString downloadFile(const QString& url, const QString& path, const PostupPtr& postup = {});

struct ArgumentyUstanovky {
    QString kod;           // the collection's code
    QString cacheDir;      // the application cache directory
    QByteArray arxiv;      // the archive's bytes; empty means: download prefix + code + ".zip"
    QString prefix;        // the catalogue's package prefix ("PATH")
    double versia = 0;     // the version to record
    PostupPtr postup;      // follows the download; none when nobody watches
};

// Installs a package (on a worker thread). True when the package folder is there afterwards:
// installed now, or already present. A failed download or unpack gives false, leaves neither the
// unpacking folder nor the archive behind, and writes the reason to C/igry/⟨code⟩.log.
bool rozpakovkaIgor(const ArgumentyUstanovky& argumenty);
QFuture<bool> zapustyRozpakovku(ArgumentyUstanovky argumenty);
// The part of an install after the download: unpacks C/igry/⟨code⟩.zip and deletes it.
bool vstanovytyZFaylu(const QString& cacheDir, const QString& kod, double versia);

// Why the last install of a collection failed (C/igry/⟨code⟩.log); empty when nothing is recorded.
QString prychynaNevdachi(const QString& cacheDir, const QString& kod);

// Whether C/igry/⟨code⟩ exists as a folder (C/igry is created first if missing).
bool perevirUstanovku(const QString& cacheDir, const QString& kod);

// Deletes C/igry/⟨code⟩ with everything in it and returns false (the package is now absent);
// a deletion that fails throws std::runtime_error.
bool vydalytyGru(const QString& cacheDir, const QString& kod);
QFuture<bool> zapustyVydalennya(const QString& cacheDir, const QString& kod);

// Update: deletes the installed package at once (on the calling thread), then installs anew.
QFuture<bool> zapustyOnovlennya(ArgumentyUstanovky argumenty);

// The installed version from "versia.txt"; 0 when it is missing or does not parse.
double vstanovlenaVersia(const QString& cacheDir, const QString& kod);
