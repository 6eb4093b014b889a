/*
 * Keeps the played tasks in a list in memory and in a file made of a tag followed by sealed
 * records, each behind its size. Both zapysy and dodaty first go through z4ytaty, which loads the
 * file once. dodaty then extends the list and the end of the file together, while perepysaty
 * replaces the file from the list when old records have to go.
 */
#include "dani/istoriya.h"

#include "platform/encrypted_store.h"
#include "platform/spilnyi.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtDebug>
#include <QtEndian>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
constexpr char magic[] = "BRH1";  // file format tag, also authenticated with every record
constexpr qsizetype magicSize = 4;
// Must match the quint32 that ramka writes and z4ytaty reads.
constexpr qsizetype lengthSize = 4;
// The explicit size leaves out the terminating zero of the array.
const QByteArrayView tag(magic, magicSize);

QByteArray tekstZapysu(const ZapysIstorii& z) {
    // ISODate has whole seconds only, so a record read back may differ from the one added by its
    // milliseconds.
    const json record = {{"chas", z.chas.toUTC().toString(Qt::ISODate).toStdString()},
                         {"kod", z.kod},
                         {"tema", z.tema},
                         {"zavdannya", z.zavdannya},
                         {"ocinka", z.ocinka ? json(*z.ocinka) : json(nullptr)},
                         {"pomylky", z.pomylky},
                         {"pidkazky", z.pidkazky},
                         {"sekundy", z.sekundy}};
    return QByteArray::fromStdString(record.dump());
}

std::optional<ZapysIstorii> zapysZTekstu(const QByteArray& text) {
    const json record = json::parse(text.toStdString(), nullptr, false);
    if (!record.is_object()) return std::nullopt;
    auto number = [&](const char* name) -> std::optional<int> {
        const auto it = record.find(name);
        // A real such as 3.0 is not an integer here and counts as missing.
        if (it == record.end() || !it->is_number_integer()) return std::nullopt;
        return it->get<int>();
    };
    const auto chas = record.find("chas");
    if (chas == record.end() || !chas->is_string()) return std::nullopt;
    ZapysIstorii z;
    z.chas = QDateTime::fromString(QString::fromStdString(chas->get<std::string>()), Qt::ISODate);
    const auto kod = number("kod"), tema = number("tema"), zavdannya = number("zavdannya");
    // A record needs its time and three ids; without them it is dropped, while a missing mark
    // means unfinished and missing counts become 0.
    if (!z.chas.isValid() || !kod || !tema || !zavdannya) return std::nullopt;
    z.kod = *kod;
    z.tema = *tema;
    z.zavdannya = *zavdannya;
    z.ocinka = number("ocinka");
    z.pomylky = number("pomylky").value_or(0);
    z.pidkazky = number("pidkazky").value_or(0);
    z.sekundy = number("sekundy").value_or(0);
    return z;
}

// One record as it lies in the file: its sealed size, then the sealed text.
QByteArray ramka(const EncryptedStore& sejf, const ZapysIstorii& z) {
    const QByteArray sealed = sejf.seal(tekstZapysu(z), tag);
    if (sealed.isEmpty()) return {};
    QByteArray frame(lengthSize, Qt::Uninitialized);
    // A fixed byte order keeps the file independent of the machine: 60 sealed bytes are preceded
    // by 3C 00 00 00, making a frame of 64.
    qToLittleEndian(quint32(sealed.size()), frame.data());
    return frame + sealed;
}
}  // namespace

Istoriya::Istoriya(const EncryptedStore& store, int max)
    : sejf(store), maxZapysiv(std::max(1, max)), path(QFileInfo(store.dataPath()).absolutePath() + "/istoriya.bin") {}

const QList<ZapysIstorii>& Istoriya::zapysy() {
    z4ytaty();
    return zapysy_;
}

void Istoriya::z4ytaty() {
    if (z4ytano) return;
    // Set before reading, so a file that fails to load is not tried again at every call; the
    // history then starts empty.
    z4ytano = true;
    QFile file(path);
    if (!file.exists()) return;
    if (!file.open(QIODevice::ReadOnly)) {
        sejf.keepAside(path, "cannot be read");
        return;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    // An empty file fails this test too.
    if (!bytes.startsWith(tag)) {
        sejf.keepAside(path, "is not a history file");
        return;
    }
    qsizetype pos = magicSize;
    int unopened = 0;
    while (pos < bytes.size()) {
        if (bytes.size() - pos < lengthSize) break;
        const qsizetype size = qFromLittleEndian<quint32>(bytes.constData() + pos);
        // Leaves pos at the start of the torn record. In a file of 100 bytes, a frame at 80
        // claiming 30 has only 16 left, so the loop stops and the file is cut to 80.
        if (size > bytes.size() - pos - lengthSize) break;
        const auto opened = sejf.open(QByteArrayView(bytes).sliced(pos + lengthSize, size), tag);
        const auto record = opened ? zapysZTekstu(*opened) : std::nullopt;
        if (record)
            zapysy_.append(*record);
        else
            ++unopened;
        // Moves on even when the record did not open, so one damaged record does not hide those
        // after it.
        pos += lengthSize + size;
    }
    if (pos < bytes.size()) {
        // The last record was being written when the program stopped.
        qWarning().noquote() << "history: an unfinished last record of" << path << "is cut off";
        if (!QFile::resize(path, pos)) qWarning().noquote() << "history: cannot cut" << path;
    }
    if (zapysy_.isEmpty() && unopened > 0) {
        // Sealed with a key the store no longer has.
        sejf.keepAside(path, "cannot be opened with the store's key");
        return;
    }
    if (unopened > 0) qWarning() << "history:" << unopened << "damaged records skipped";
    if (zapysy_.size() > maxZapysiv) {
        zapysy_.remove(0, zapysy_.size() - maxZapysiv);
        // Writes only the records in the list, so damaged ones skipped above leave the file here.
        perepysaty();
    }
}

bool Istoriya::dodaty(const ZapysIstorii& zapys) {
    z4ytaty();
    // Sealed before the list is touched, so without a key neither the list nor the file changes.
    const QByteArray frame = ramka(sejf, zapys);
    if (frame.isEmpty()) {
        qWarning() << "history: no key to seal a record with";
        return false;
    }
    // Past the bound and a tenth more, the oldest go at once, so the file is written anew seldom.
    zapysy_.append(zapys);
    // With a bound of 20000 the margin is 2000: record 22001 triggers the rewrite down to 20000.
    // Until then the list may exceed the bound.
    if (zapysy_.size() > maxZapysiv + std::max(1, maxZapysiv / 10)) {
        zapysy_.remove(0, zapysy_.size() - maxZapysiv);
        // The rewrite already contains the new record, so nothing is appended after it.
        return perepysaty();
    }
    QFile file(path);
    const bool fresh = !file.exists();
    // One write of the whole record: the kernel has all of it or the next start cuts it off.
    const QByteArray bytes = fresh ? tag.toByteArray() + frame : frame;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append, QFile::ReadOwner | QFile::WriteOwner)
        || file.write(bytes) != bytes.size() || !file.flush()) {
        qWarning().noquote() << "history: cannot write" << path << "-" << file.errorString();
        // The record stays in the list, so false speaks of the file only.
        return false;
    }
    return true;
}

bool Istoriya::perepysaty() {
    QByteArray bytes = tag.toByteArray();
    for (const ZapysIstorii& z : std::as_const(zapysy_)) bytes += ramka(sejf, z);
    QSaveFile file(path);
    // The old file is replaced only by commit, so a failure before that leaves it whole.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        qWarning().noquote() << "history: cannot write" << path << "-" << file.errorString();
        return false;
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

namespace {
Spilnyi<Istoriya> current("istoriya");
}

Istoriya& istoriya() { return current.get(); }

void setIstoriya(Istoriya* instance) { current.set(instance); }
