/*
 * Parses positions written as text and takes scene file names apart into the pieces a record
 * file's name is built from.
 */
#include "koordynaty.h"

#include <QRegularExpression>

std::optional<QPointF> z4ytatuKoordynaty(const QString& text) {
    QList<double> numbers;
    for (const QString& piece : text.split(u',')) {
        bool ok = false;
        const double value = piece.trimmed().toDouble(&ok);
        if (!ok)
            return std::nullopt;
        numbers.append(value);
    }
    // Even an empty text splits into one piece, which then fails as a number, so at least one
    // number is present here and two below.
    if (numbers.size() == 1)
        return QPointF(numbers[0], numbers[0]);
    return QPointF(numbers[0], numbers[1]);
}

QStringList shmatkyNazvyScenu(const QString& html) {
    // Both separators end a folder, so a name cannot lead the record file out of the working folder.
    const qsizetype slash = std::max(html.lastIndexOf(u'/'), html.lastIndexOf(u'\\'));
    const QString base = html.mid(slash + 1);
    const qsizetype cut = base.indexOf(QLatin1String("_html"));
    return (cut < 0 ? base : base.left(cut)).split(u'_');
}

std::optional<QString> failZapysu(const QString& html) {
    const QStringList pieces = shmatkyNazvyScenu(html);
    if (pieces.size() < 2)
        return std::nullopt;
    // "/html/1_1_html_file.html" has the pieces "1" and "1", which gives "1.1.json".
    const QString name = pieces[0] + u'.' + pieces[1] + QStringLiteral(".json");
    static const QRegularExpression unsafe(QStringLiteral(R"([<>:"/\\|?*\x00-\x1f])"));
    // An empty first piece, as in "_1_html.html", would give ".1.json", which the dot check
    // refuses.
    if (name.contains(unsafe) || name.startsWith(u'.'))
        return std::nullopt;
    return name;
}
