/*
 * Keeps named strings in memory as a JSON object and, after each change, writes the whole object
 * encrypted with XChaCha20-Poly1305. The constructor obtains the key first and then opens the data
 * file with it. keyReady guards sealing, opening and saving: without a key, changes stay in memory
 * and are reported as not saved. The data file holds the format tag, the nonce, and the ciphertext
 * with its authentication tag. Files that cannot be used are renamed, not overwritten.
 */
#include "platform/encrypted_store.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtDebug>
#include <sodium.h>

#ifdef Q_OS_WIN
#include <windows.h>
#include <dpapi.h>
#ifdef _MSC_VER
#pragma comment(lib, "crypt32.lib")
#endif
#endif

using nlohmann::ordered_json;

namespace {
constexpr char magic[] = "BRZ1";  // file format tag, also authenticated as associated data
// Given separately because the array has a fifth byte, the terminating zero, which does not go
// into the file.
constexpr qsizetype magicSize = 4;
constexpr QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;

#ifdef Q_OS_WIN
// The key file holds the key sealed for the current Windows user.
QByteArray sealKey(const QByteArray& plain) {
    // DATA_BLOB wants a non-const pointer, but the call only reads its input.
    DATA_BLOB in{DWORD(plain.size()), reinterpret_cast<BYTE*>(const_cast<char*>(plain.data()))};
    DATA_BLOB out{};
    // The flag makes the call fail instead of opening a dialog. An empty result stands for
    // failure, and loadKey checks for it.
    if (!CryptProtectData(&in, L"Brinzola", nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return {};
    QByteArray sealed(reinterpret_cast<const char*>(out.pbData), qsizetype(out.cbData));
    // Windows allocates the output, and LocalFree must release it once it has been copied.
    LocalFree(out.pbData);
    return sealed;
}

QByteArray unsealKey(const QByteArray& sealed) {
    DATA_BLOB in{DWORD(sealed.size()), reinterpret_cast<BYTE*>(const_cast<char*>(sealed.data()))};
    DATA_BLOB out{};
    if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return {};
    QByteArray plain(reinterpret_cast<const char*>(out.pbData), qsizetype(out.cbData));
    // Wipes the plain key before the memory is given back; unlike a plain memset, this call is not
    // optimised away.
    SecureZeroMemory(out.pbData, out.cbData);
    LocalFree(out.pbData);
    return plain;
}
#else
// On other systems the key is stored as it is, and owner-only permissions limit who can read it.
QByteArray sealKey(const QByteArray& plain) { return plain; }
QByteArray unsealKey(const QByteArray& sealed) { return sealed; }
#endif
}  // namespace

EncryptedStore::EncryptedStore(QString folderPath) : folder(std::move(folderPath)) {
    // A repeated call returns 1, so only a negative result is a failure.
    if (sodium_init() < 0) {
        qWarning() << "encrypted store: libsodium cannot start; nothing will be stored";
        return;
    }
    QDir().mkpath(folder);
    // A folder needs the execute right to be entered.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    keyReady = loadKey();
    if (keyReady) load();
}

EncryptedStore::~EncryptedStore() { sodium_memzero(key.data(), key.size()); }

QString EncryptedStore::dataPath() const { return folder + "/sejf.bin"; }
QString EncryptedStore::keyPath() const { return folder + "/sejf.key"; }

QString EncryptedStore::defaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

void EncryptedStore::keepAside(const QString& path, const char* reason) const {
    const QString stamp = QDateTime::currentDateTimeUtc().toString("yyyyMMddhhmmsszzz");
    QString aside = path + ".damaged-" + stamp;
    // The counter matters when two files are put aside within one millisecond: QFile::rename does
    // not replace an existing file.
    for (int n = 1; QFile::exists(aside); ++n) aside = path + ".damaged-" + stamp + "-" + QString::number(n);
    QFile::rename(path, aside);
    qWarning().noquote() << "encrypted store:" << path << reason << "- kept as" << aside << "- starting empty";
}

bool EncryptedStore::loadKey() {
    QFile file(keyPath());
    if (file.exists()) {
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray plain = unsealKey(file.readAll());
            file.close();
            // The empty result of a failed unseal also fails this test.
            if (plain.size() == qsizetype(key.size())) {
                std::copy(plain.begin(), plain.end(), key.begin());
                QFile::setPermissions(keyPath(), ownerOnly);
                return true;
            }
        }
        // Reached when the file cannot be opened or its key has the wrong size. Moving it away
        // frees the name for the rename at the end.
        keepAside(keyPath(), "holds no usable key");
    }
    // A new key cannot open values sealed with another one.
    if (QFile::exists(dataPath())) keepAside(dataPath(), "has no key to open it");

    crypto_aead_xchacha20poly1305_ietf_keygen(key.data());
    const QByteArray sealed = sealKey(QByteArray(reinterpret_cast<const char*>(key.data()), qsizetype(key.size())));
    // The key gets its real name only once it is fully written, so an interrupted run leaves no
    // partial key there. A leftover temporary file must go first, because NewOnly refuses an
    // existing one.
    const QString temporary = keyPath() + ".new";
    QFile::remove(temporary);
    QFile out(temporary);
    // Created owner-only from the start, so the key is never readable by others.
    if (sealed.isEmpty() || !out.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnly)
        || out.write(sealed) != sealed.size() || !out.flush()) {
        qWarning().noquote() << "encrypted store: cannot create the key file in" << folder;
        out.remove();
        return false;
    }
    out.close();
    // A failed rename means no ready key; otherwise values would be sealed with a key that is gone
    // at the next start.
    return QFile::rename(temporary, keyPath());
}

void EncryptedStore::load() {
    QFile file(dataPath());
    if (!file.exists()) return;
    if (!file.open(QIODevice::ReadOnly)) {
        keepAside(dataPath(), "cannot be read");
        return;
    }
    const QByteArray sealed = file.readAll();
    file.close();
    const QByteArrayView tag(magic, magicSize);
    // Also catches files shorter than the tag, so the slice below stays in range.
    if (!sealed.startsWith(tag)) {
        keepAside(dataPath(), "is not a store file");
        return;
    }
    std::optional<QByteArray> opened = open(QByteArrayView(sealed).sliced(magicSize), tag);
    if (!opened) {
        keepAside(dataPath(), "fails authentication");
        return;
    }
    // The decrypted text now sits in two buffers, and each is wiped once it has been used.
    std::string plain = opened->toStdString();
    sodium_memzero(opened->data(), size_t(opened->size()));
    // With exceptions turned off, broken JSON gives a discarded value, which the is_object() test
    // rejects.
    ordered_json parsed = ordered_json::parse(plain, nullptr, false);
    sodium_memzero(plain.data(), plain.size());
    if (!parsed.is_object()) {
        keepAside(dataPath(), "holds no key-value object");
        return;
    }
    values = std::move(parsed);
}

bool EncryptedStore::save() {
    if (!keyReady) return false;
    std::string plain = values.dump();
    const QByteArrayView tag(magic, magicSize);
    // An empty object, "{}", makes 4 + 24 + 2 + 16 = 46 bytes: format tag, nonce, text and
    // authentication tag.
    const QByteArray sealed = tag.toByteArray() + seal(QByteArrayView(plain), tag);
    sodium_memzero(plain.data(), plain.size());

    QSaveFile file(dataPath());
    // QSaveFile writes to a temporary file that replaces the old one only in commit(), so a
    // failure at any step keeps the former contents.
    if (!file.open(QIODevice::WriteOnly) || file.write(sealed) != sealed.size() || !file.commit()) {
        qWarning().noquote() << "encrypted store: cannot write" << dataPath() << "-" << file.errorString();
        return false;
    }
    QFile::setPermissions(dataPath(), ownerOnly);
    return true;
}

QByteArray EncryptedStore::seal(QByteArrayView plain, QByteArrayView tag) const {
    if (!keyReady) return {};
    constexpr qsizetype nonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
    QByteArray sealed(nonceSize + plain.size() + qsizetype(crypto_aead_xchacha20poly1305_ietf_ABYTES), Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
    // Each call needs a new nonce, since reusing one with the same key breaks the encryption. At
    // 24 random bytes a repeat is negligible.
    randombytes_buf(nonce, nonceSize);
    unsigned long long sealedSize = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(nonce + nonceSize, &sealedSize,
                                               reinterpret_cast<const unsigned char*>(plain.data()),
                                               static_cast<unsigned long long>(plain.size()),
                                               reinterpret_cast<const unsigned char*>(tag.data()),
                                               static_cast<unsigned long long>(tag.size()), nullptr, nonce, key.data());
    return sealed;
}

std::optional<QByteArray> EncryptedStore::open(QByteArrayView sealed, QByteArrayView tag) const {
    constexpr qsizetype nonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
    constexpr qsizetype tagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;
    // The size check keeps the subtraction below from going negative. Exactly 40 bytes is valid
    // and opens to an empty text.
    if (!keyReady || sealed.size() < nonceSize + tagSize) return std::nullopt;
    QByteArray plain(sealed.size() - nonceSize - tagSize, Qt::Uninitialized);
    unsigned long long plainSize = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(sealed.data());
    // Fails if the key, nonce, format tag or a single sealed byte differs, and the buffer is then
    // not returned.
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(plain.data()), &plainSize, nullptr,
                                                   bytes + nonceSize,
                                                   static_cast<unsigned long long>(sealed.size() - nonceSize),
                                                   reinterpret_cast<const unsigned char*>(tag.data()),
                                                   static_cast<unsigned long long>(tag.size()), bytes, key.data()) != 0)
        return std::nullopt;
    plain.resize(qsizetype(plainSize));
    return plain;
}

std::optional<QString> EncryptedStore::read(const QString& name) const {
    const auto it = values.find(name.toStdString());
    if (it == values.end() || !it->is_string()) return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

bool EncryptedStore::write(const QString& name, const QString& value) {
    // The change stays in memory even when saving fails, so false means that the file does not
    // hold it yet.
    values[name.toStdString()] = value.toStdString();
    return save();
}

bool EncryptedStore::remove(const QString& name) {
    values.erase(name.toStdString());
    return save();
}

bool EncryptedStore::deleteAll() {
    // The file stays and is rewritten with an empty object under the same key.
    values = ordered_json::object();
    return save();
}

// ordered_json keeps insertion order, so names come in the order they were first added.
QStringList EncryptedStore::keys() const {
    QStringList names;
    for (const auto& item : values.items()) names << QString::fromStdString(item.key());
    return names;
}
