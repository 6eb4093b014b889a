#include "zapusk_pereglyad.h"

#include "dzherelo_paketu.h"
#include "perevirka_paketu.h"
#include "svg_perevirka.h"
#include "ui/ekrany/pereglyad/pereglyad.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtDebug>

namespace {

// The materials folder of DIR as validate-package finds it; one without a description yet (the
// panel says so) is DIR's "materials" folder when it has one, else DIR itself.
QString tekaPereglyadu(const QString& dir) {
    const QDir folder(QDir(dir).absolutePath());
    const QString materials = folder.filePath(QStringLiteral("materials"));
    return tekaMaterialiv(folder.path()).value_or(QDir::cleanPath(QDir(materials).exists() ? materials : folder.path()));
}

// What validate-package reports for the folder, as the preview's panel lists it.
QVariantList perevirytyTeku(const QString& materials) {
    QString error;
    const auto source = DzhereloPaketu::open(materials, &error);
    if (!source)
        return {QVariantMap{{"file", QStringLiteral("materials/tutorialu.json")}, {"element", QString()},
                            {"message", error}, {"serious", true}}};
    QVariantList problems;
    for (const Vada& vada : pereviryPaket(*source, pereviryySvg))
        problems << QVariantMap{{"file", vada.file}, {"element", vada.element}, {"message", vada.message},
                                {"serious", vada.serious}};
    return problems;
}

}  // namespace

void pidgotuvatyPereglyad(const QString& dir) {
    const QString materials = tekaPereglyadu(dir);
    // Removed with the process's static objects, after everything that writes into it.
    static QTemporaryDir dani(QDir::temp().filePath(QStringLiteral("brinzola-pereglyad-XXXXXX")));
    if (!dani.isValid()) throw std::runtime_error("preview: cannot make a temporary folder");
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"}) {
        const QString folder = dani.filePath(QString::fromLatin1(variable).toLower());
        QDir().mkpath(folder);
        qputenv(variable, QFile::encodeName(folder));
    }
    // The task screen appends its record of hits in the working folder.
    QDir::setCurrent(dani.path());
    Pereglyad::nalashtuvaty(materials, perevirytyTeku);
    qInfo().noquote() << "preview of" << materials << "- results kept in" << dani.path() << "until the end";
}
