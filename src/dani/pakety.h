#pragma once
// Packages on the device, all below the application cache directory C:
//   C/igry/⟨code⟩            an installed package, with "versia.txt" (the installed version)
//   C/igry/⟨code⟩.zip        the archive while it is downloaded and unpacked
//   C/igry/tmp⟨code⟩         the unpacking folder, renamed to C/igry/⟨code⟩ when complete; also
//                           the name a package takes while it is deleted
//   C/igry/stara⟨code⟩       an installed package moved aside while an update puts the new one in place
//   C/igry/⟨code⟩.log        why the last install of that collection failed
// Installs and deletes run on worker threads and give back a truth value. A process ended at any
// moment leaves either the old or the new package under C/igry/⟨code⟩ (or one aside, which
// prybratyPerervane puts back), never a part of one.
#include "dani/rozpakuvannya.h"
#include "platform/http_client.h"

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
// HttpError, or with ArchiveError when the answer is longer than a package may unpack to. Blocks its thread on a local event loop: for worker threads only. `postup`, when
// given, follows the download and can stop it.
// `zavysannyaMs` bounds how long the answer may move no byte.
QString downloadFile(const QString& url, const QString& path, const PostupPtr& postup = {},
                     const MezhiRozpakovky& mezhi = mezhiPaketa, int zavysannyaMs = HttpClient::stallTimeoutMs);

struct ArgumentyUstanovky {
    QString kod;           // the collection's code
    QString cacheDir;      // the application cache directory
    QByteArray arxiv;      // the archive's bytes; empty means: download prefix + code + ".zip"
    QString prefix;        // the catalogue's package prefix ("PATH")
    double versia = 0;     // the version to record
    PostupPtr postup;      // follows the download; none when nobody watches
    MezhiRozpakovky mezhi = mezhiPaketa;  // how much the package may put on the disk
    int zavysannyaMs = HttpClient::stallTimeoutMs;  // how long the download may move no byte
};

// Installs a package (on a worker thread). True when the package folder is there afterwards:
// installed now, or already present. A failed download or unpack (a damaged archive, an error page
// instead of one, an archive past mezhiPaketa) gives false, leaves neither the unpacking folder nor
// the archive behind, and writes the reason to C/igry/⟨code⟩.log.
bool rozpakovkaIgor(const ArgumentyUstanovky& argumenty);
QFuture<bool> zapustyRozpakovku(ArgumentyUstanovky argumenty);
// The part of an install after the download: unpacks C/igry/⟨code⟩.zip and deletes it.
bool vstanovytyZFaylu(const QString& cacheDir, const QString& kod, double versia,
                      const MezhiRozpakovky& mezhi = mezhiPaketa);

// Why the last install of a collection failed (C/igry/⟨code⟩.log); empty when nothing is recorded.
QString prychynaNevdachi(const QString& cacheDir, const QString& kod);

// Whether C/igry/⟨code⟩ exists as a folder (C/igry is created first if missing).
bool perevirUstanovku(const QString& cacheDir, const QString& kod);

// Deletes C/igry/⟨code⟩ with everything in it (renamed to C/igry/tmp⟨code⟩ first) and returns
// false (the package is now absent); a deletion that fails throws std::runtime_error.
bool vydalytyGru(const QString& cacheDir, const QString& kod);
QFuture<bool> zapustyVydalennya(const QString& cacheDir, const QString& kod);

// Update: installs anew on a worker thread; the installed package stays in place, playable, until
// the new one is complete, and stays for good when the update fails (false, with the reason in the
// log as for an install).
QFuture<bool> zapustyOnovlennya(ArgumentyUstanovky argumenty);

// At start-up, before any install runs: puts back a package an interrupted update had moved aside
// and deletes what interrupted installs and deletions left (unpacking folders, archives).
void prybratyPerervane(const QString& cacheDir);

// The installed version from "versia.txt"; 0 when it is missing or does not parse.
double vstanovlenaVersia(const QString& cacheDir, const QString& kod);
