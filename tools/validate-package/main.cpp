// validate-package DIR|ZIP: checks a task package (an installed package folder, its materials
// folder, or the archive as the service serves it) and prints every problem with its file and
// element. Exits 0 when there is none, 1 when there is one, 2 when the package cannot be opened.
//
// validate-package --pack DIR OUT.zip: checks the folder the same way and, when nothing serious is
// found, writes the archive the service serves, read back as installation reads it; with the
// package folder's collection.json, also OUT.json and the cover beside it for
// `brinzola-service admin import OUT.json`. Exits as the check does; 1 as well when the archive
// cannot be written.
#include "dzherelo_paketu.h"
#include "opys_zbirnyka.h"
#include "pakuvannya.h"
#include "perevirka_paketu.h"
#include "svg_perevirka.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout), err(stderr);
    QStringList arguments = app.arguments().mid(1);
    const bool pack = !arguments.isEmpty() && arguments.first() == QLatin1String("--pack");
    if (pack) arguments.removeFirst();
    if (arguments.size() != (pack ? 2 : 1) || arguments.first().startsWith(u'-')) {
        err << "usage: validate-package DIR|ZIP\n       validate-package --pack DIR OUT.zip\n";
        return 2;
    }
    QString error;
    const auto source = DzhereloPaketu::open(arguments[0], &error);
    const auto materials = pack ? tekaMaterialiv(arguments[0]) : std::nullopt;
    if (!source || (pack && !materials)) {
        err << (source ? arguments[0] + QStringLiteral(": --pack takes a folder, not an archive") : error) << '\n';
        return 2;
    }
    int serious = 0;
    for (const Vada& vada : pereviryPaket(*source, pereviryySvg)) {
        out << vada.text() << '\n';
        serious += vada.serious;
    }
    out.flush();
    if (serious > 0)
        err << serious << (serious == 1 ? " problem" : " problems") << (pack ? ": not packed\n" : "\n");
    if (serious > 0 || !pack)
        return serious > 0 ? 1 : 0;

    QStringList problems = zapakuvaty(*materials, arguments[1]);
    if (problems.isEmpty())
        if (const auto metadata = zapysatyOpysZbirnyka(arguments[0], arguments[1])) {
            problems << *metadata;
            QFile::remove(arguments[1]);  // an archive the catalogue cannot take is no finished pack
        }
    for (const QString& problem : problems) err << problem << '\n';
    if (!problems.isEmpty()) return 1;
    out << "packed " << arguments[1] << '\n';
    return 0;
}
