// validate-package DIR|ZIP: checks a task package (an installed package folder, its materials
// folder, or the archive as the service serves it) and prints every problem with its file and
// element. Exits 0 when there is none, 1 when there is one, 2 when the package cannot be opened.
#include "dzherelo_paketu.h"
#include "perevirka_paketu.h"
#include "svg_perevirka.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout), err(stderr);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 2 || arguments[1].startsWith(u'-')) {
        err << "usage: validate-package DIR|ZIP\n";
        return 2;
    }
    QString error;
    const auto source = DzhereloPaketu::open(arguments[1], &error);
    if (!source) {
        err << error << '\n';
        return 2;
    }
    int serious = 0;
    for (const Vada& vada : pereviryPaket(*source, pereviryySvg)) {
        out << vada.text() << '\n';
        serious += vada.serious;
    }
    out.flush();
    if (serious > 0)
        err << serious << (serious == 1 ? " problem\n" : " problems\n");
    return serious > 0 ? 1 : 0;
}
