/*
 * Puts a shortcut to the application on the user's desktop and returns its path. Windows gets a
 * .lnk file built through the shell's COM objects, other systems a freedesktop .desktop file
 * written as text. Both versions find the folder through getDesktopPath2.
 */
#include "platform/yarlyk.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtDebug>

#ifdef Q_OS_WIN
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <stdexcept>
#endif

#ifdef Q_OS_WIN

QString getDesktopPath2() {
    PWSTR path = nullptr;
    const HRESULT result = SHGetKnownFolderPath(FOLDERID_Desktop, 0, nullptr, &path);
    if (FAILED(result)) {
        // The shell allocates the path, and the caller must free it even when the call failed.
        CoTaskMemFree(path);
        throw std::runtime_error("SHGetKnownFolderPath failed: " + std::to_string(result));
    }
    const QString folder = QString::fromWCharArray(path);
    CoTaskMemFree(path);
    return folder;
}

QString stvoryYarlyk(const QString&) {
    const QString target = QStringLiteral("shell:appsfolder\\") + QStringLiteral(BRINZOLA_APP_USER_MODEL_ID);
    const QString file = QDir::toNativeSeparators(getDesktopPath2() + "/Brinzola.lnk");
    CoInitialize(nullptr);
    IShellLinkW* link = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&link)))) {
        link->SetPath(reinterpret_cast<const wchar_t*>(target.utf16()));
        link->SetDescription(L"Educational games");
        IPersistFile* persist = nullptr;
        // The shell link object only describes the shortcut; its IPersistFile interface is what
        // writes it to disk.
        if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist)))) {
            persist->Save(reinterpret_cast<const wchar_t*>(file.utf16()), TRUE);
            persist->Release();
        }
        link->Release();
    }
    return file;
}

#else

QString getDesktopPath2() { return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation); }

namespace {
// Quotes an argument of a desktop entry's Exec key.
QString quoteExec(const QString& argument) {
    QString escaped = argument;
    // The backslash must be escaped first, or the ones added for the other characters would be
    // doubled. As it stands, `a$b` becomes `a\$b`.
    for (const char* special : {"\\", "\"", "`", "$"}) escaped.replace(special, QString("\\") + special);
    return '"' + escaped + '"';
}
}  // namespace

QString stvoryYarlyk(const QString& title) {
    const QString desktop = getDesktopPath2();
    if (desktop.isEmpty() || !QDir().mkpath(desktop)) {
        qWarning().noquote() << "shortcut: no desktop folder to write to";
        return {};
    }
    const QString file = desktop + "/Brinzola.desktop";
    // Both values go into a single arg call, which fills the places in one pass, so a "%2" inside
    // the title stays as text.
    const QString entry = QStringLiteral(
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=%1\n"
        "Comment=Educational games\n"
        "Exec=%2\n"
        "Terminal=false\n"
        "Categories=Education;Game;KidsGame;\n")
        .arg(title, quoteExec(QCoreApplication::applicationFilePath()));
    QSaveFile out(file);
    const QByteArray bytes = entry.toUtf8();
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        qWarning().noquote() << "shortcut: cannot write" << file << "-" << out.errorString();
        return {};
    }
    // Adds the owner's execute right to the existing permissions, because some desktops refuse to
    // launch an entry without it.
    QFile::setPermissions(file, QFile::permissions(file) | QFile::ExeOwner | QFile::ExeUser);
    return file;
}

#endif
