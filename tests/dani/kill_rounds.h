#pragma once
// What one round n of the kill test's writer saves, so that the test can tell a whole round from
// a torn one.
#include "dani/istoriya.h"
#include "zip_maker.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace killrounds {
inline constexpr int kod = 601;             // the collection whose results and package are written
inline constexpr int tasks = 5;             // results saved one by one each round
inline constexpr int files = 20;            // files of the package
inline constexpr int history = 40;          // records the history keeps (so that it is often written anew)
inline constexpr const char* settingA = "opcii_z";
inline constexpr const char* settingB = "mova";
inline const QString katalogPath = "/bookreader/books.php";  // "books.php": fetched every time

// The catalogue answer of round n: its number and a body long enough to be written in pieces.
inline QByteArray katalog(qint64 n) {
    return R"({"n": )" + QByteArray::number(n) + R"(, "pad": ")" + QByteArray(64 * 1024, 'k') + R"("})";
}

// The history record of round n: the task ended in round n.
inline ZapysIstorii zapys(qint64 n) {
    ZapysIstorii z;
    z.chas = QDateTime::fromSecsSinceEpoch(1700000000 + n, Qt::UTC);
    z.kod = kod;
    z.zavdannya = int(n);
    z.ocinka = 2 + int(n % 3);
    z.sekundy = 30;
    return z;
}

// The package of round n: every file says n.
inline std::vector<ZipEntry> package(qint64 n) {
    std::vector<ZipEntry> entries = {{"materials/tutorialu.json", R"({"topics": []})"}};
    for (int i = 0; i < files; ++i)
        entries.push_back({"materials/f" + QString::number(i) + ".txt", QByteArray::number(n).repeated(2000)});
    return entries;
}
}  // namespace killrounds
