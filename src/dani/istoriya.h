#pragma once
// The device's history of played tasks: one record for every task that ended, finished with a
// mark or left unfinished. It lives beside the encrypted store, sealed with the store's key, in a
// file of its own that only ever grows at its end: each record is sealed alone and written in one
// piece, so a kill at any moment loses at most the record being written. A torn last record is cut
// off when the file is next opened. Past `maxZapysiv` records the oldest go (the file is written
// anew, atomically). A sign-out leaves the history alone: it is the device's.
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

class EncryptedStore;

struct ZapysIstorii {
    QDateTime chas;               // when the task ended (UTC)
    int kod = 0;                  // the collection
    int tema = 0;                 // the topic, in the order the topics screen shows them
    int zavdannya = 0;            // the task's id
    std::optional<int> ocinka;    // the mark earned (2 to 4), none when left unfinished
    int pomylky = 0;              // mistakes, hints included
    int pidkazky = 0;             // hints asked of the helper
    int sekundy = 0;              // seconds played, while the application was in front
    friend bool operator==(const ZapysIstorii&, const ZapysIstorii&) = default;
};

class Istoriya {
public:
    // About two years of a child's daily play.
    static constexpr int typovoMaxZapysiv = 20000;

    // The history in "istoriya.bin" of the store's folder; the file is read when first needed,
    // so that the start-up does not wait for it.
    explicit Istoriya(const EncryptedStore& sejf, int maxZapysiv = typovoMaxZapysiv);

    // Appends one record; false (logged) when it could not be written.
    bool dodaty(const ZapysIstorii& zapys);
    // Every record kept, oldest first.
    const QList<ZapysIstorii>& zapysy();
    QString shlyakh() const { return path; }

private:
    void z4ytaty();
    bool z4ytano = false;
    bool perepysaty();

    const EncryptedStore& sejf;
    const int maxZapysiv;
    QString path;
    QList<ZapysIstorii> zapysy_;
};

// The process-wide history; start-up opens it, tests set their own.
Istoriya& istoriya();
void setIstoriya(Istoriya* instance);
