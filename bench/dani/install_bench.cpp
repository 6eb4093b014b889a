// Installs C/igry/<code>.zip below the cache folder C the way the application does after the
// download, for whole-process timings: dani_install_bench C CODE
#include "dani/pakety.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: dani_install_bench CACHE_DIR CODE\n");
        return 2;
    }
    return vstanovytyZFaylu(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), 1.0) ? 0 : 1;
}
