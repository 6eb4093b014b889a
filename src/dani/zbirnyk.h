#pragma once
// The catalogue records built from the service's catalogue answer: collections (`Zbirnyk`), the
// grade and subject filter entries (`Klas`, `Predmet`) and the search index of topic titles.
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <stdexcept>
#include <nlohmann/json.hpp>

// The teaching language of a collection; `vsi` (all) is used only as a filter value.
enum class Mova { vsi, uk, pl, en, ru };
QString nazvaMovy(Mova mova);
std::optional<Mova> movaZNazvy(const QString& nazva);

// A grade filter entry: its id and its names by language code.
class Klas {
public:
    Klas(int id, nlohmann::ordered_json nazvy);
    static Klas vsi();  // "All grades", id -1

    int id() const { return id_; }
    const nlohmann::ordered_json& nazvy() const { return nazvy_; }
    // The name in `mova` ("uk", "en", ...), none when there is none.
    std::optional<QString> nazva(const QString& mova) const;
    // The names written as "{en: 1 grade, uk: 1 клас}", the form the comma search looks into.
    QString tekstNazv() const;
    // Every name it has, in the answer's order.
    QStringList usiNazvy() const;

private:
    int id_;
    nlohmann::ordered_json nazvy_;
};

// A subject filter entry: its code and its names by language code.
class Predmet {
public:
    Predmet(QString kod, nlohmann::ordered_json nazvy);
    static Predmet vsi();  // "All subjects", code "-1"

    const QString& kod() const { return kod_; }
    const nlohmann::ordered_json& nazvy() const { return nazvy_; }
    std::optional<QString> nazva(const QString& mova) const;

private:
    QString kod_;
    nlohmann::ordered_json nazvy_;
};

// One collection of the catalogue.
struct Zbirnyk {
    QString predmet;         // code of its subject
    int id = 0;              // names its package and keys its results
    int kilkistZavdan = 1;   // number of tasks
    QString nazva;           // title
    Mova mova = Mova::uk;    // teaching language
    QList<int> klasy;        // grades it is meant for (items of "YEAR" that hold no integer are left out)
    QString kartynka;        // address of the cover picture
    double versia = 0;       // package version offered by the service
};
using ZbirnykPtr = std::shared_ptr<const Zbirnyk>;

// One search index entry: a topic title, its collection and its number counted from 1.
struct TemaPoshuku {
    QString nazvaTemy;
    ZbirnykPtr zbirnyk;
    int nomerTemy = 0;
};

// Everything one catalogue answer gives; replaced as a whole.
struct Katalog {
    QList<Klas> klasy{Klas::vsi()};
    QList<Predmet> predmety{Predmet::vsi()};
    QList<ZbirnykPtr> zbirnyky;
    QList<TemaPoshuku> poshuk;
};

// A catalogue answer that breaks the record rules; the message names the record and the reason.
class KatalogError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Builds the records of a catalogue answer (collections in catalogue order). Throws KatalogError.
Katalog rozberySpysok(const nlohmann::ordered_json& answer);

// The collections to show for the filters and the search text, in catalogue order. A search
// text without a comma keeps the collections whose title or one of whose topics holds it.
QList<ZbirnykPtr> loadBooks(const Katalog& katalog, const Predmet& predmet, const QString& search,
                            const Klas& klas, Mova mova);

// The search index's topics whose title holds `text` (letter case aside), in index order; none
// for an empty text.
QList<TemaPoshuku> znaityTemy(const Katalog& katalog, const QString& text);
