#pragma once
// The encrypted key-value store of the current user: text values under text keys, kept in one
// authenticated-encryption file (XChaCha20-Poly1305) whose key lives in a file only the user can
// read (on Windows the key file is sealed with DPAPI). Every write replaces the file atomically.
// A file that cannot be read or fails authentication is moved aside (never overwritten), logged
// once, and the store starts empty.
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <nlohmann/json.hpp>

class EncryptedStore {
public:
    // `folder` holds "sejf.bin" (the values) and "sejf.key" (the key); it is created if missing.
    explicit EncryptedStore(QString folder);
    ~EncryptedStore();
    EncryptedStore(const EncryptedStore&) = delete;
    EncryptedStore& operator=(const EncryptedStore&) = delete;

    std::optional<QString> read(const QString& key) const;
    bool write(const QString& key, const QString& value);
    bool remove(const QString& key);
    bool deleteAll();
    QStringList keys() const;

    // `plain` sealed with the store's key for a file of its own beside the store, `tag` (the
    // file's format tag) authenticated with it: a fresh nonce, then the ciphertext and its tag.
    // Empty when the store has no key.
    QByteArray seal(QByteArrayView plain, QByteArrayView tag) const;
    // What `seal` sealed with this key and `tag`; none for anything else.
    std::optional<QByteArray> open(QByteArrayView sealed, QByteArrayView tag) const;

    // Moves a file of the folder that cannot be used aside (never overwritten) and logs it once.
    void keepAside(const QString& path, const char* reason) const;

    QString dataPath() const;
    QString keyPath() const;
    // The folder the application uses: the user's data folder.
    static QString defaultFolder();

private:
    bool loadKey();
    void load();
    bool save();

    QString folder;
    std::array<unsigned char, 32> key{};
    bool keyReady = false;
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
};
