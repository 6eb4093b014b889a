/*
 * Turns the text of preserveAspectRatio into an AspectRatio and that into the transform that
 * places a view box, and decides from an overflow value whether content may show outside. Text
 * that can't be read is no error: it yields the default, which viewBoxTransform treats like any
 * other setting.
 */
#include "svg/view_box.h"

#include <QStringList>

#include <algorithm>

AspectRatio readAspectRatio(const std::optional<QString>& text)
{
    AspectRatio result;
    if (!text)
        return result;
    QStringList words = text->simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (!words.isEmpty() && words.front() == QLatin1String("defer"))
        words.removeFirst();
    if (words.isEmpty() || words.size() > 2)
        return {};
    const QString& align = words[0];
    if (words.size() == 2) {
        if (words[1] == QLatin1String("slice"))
            result.slice = true;
        else if (words[1] != QLatin1String("meet"))
            return {};
    }
    if (align == QLatin1String("none")) {
        result.stretch = true;
        return result;
    }
    // x(Min|Mid|Max)Y(Min|Mid|Max)
    const auto position = [](QStringView part) -> std::optional<double> {
        if (part == QLatin1String("Min"))
            return 0.0;
        if (part == QLatin1String("Mid"))
            return 0.5;
        if (part == QLatin1String("Max"))
            return 1.0;
        return std::nullopt;
    };
    // Exactly eight characters, as in xMinYMax, which gives 0 and 1. Failing returns a fresh
    // value, since result may already hold slice.
    if (align.size() != 8 || align[0] != u'x' || align[4] != u'Y')
        return {};
    const std::optional<double> x = position(QStringView(align).mid(1, 3));
    const std::optional<double> y = position(QStringView(align).mid(5, 3));
    if (!x || !y)
        return {};
    result.alignX = *x;
    result.alignY = *y;
    return result;
}

// The view box must have a width and height other than zero, as both are divisors. For a 10 by 20
// box in a 100 by 100 viewport the scales are 10 and 5: meet takes 5 and shifts x by (100 - 50) *
// 0.5 = 25, slice takes 10 and shifts y by (100 - 200) * 0.5 = -50.
MutableAffine viewBoxTransform(const QRectF& viewBox, const QRectF& viewport, const AspectRatio& aspectRatio)
{
    double sx = viewport.width() / viewBox.width(), sy = viewport.height() / viewBox.height();
    double tx = viewport.x(), ty = viewport.y();
    if (!aspectRatio.stretch) {
        sx = sy = aspectRatio.slice ? std::max(sx, sy) : std::min(sx, sy);
        tx += (viewport.width() - viewBox.width() * sx) * aspectRatio.alignX;
        ty += (viewport.height() - viewBox.height() * sy) * aspectRatio.alignY;
    }
    MutableAffine transform = MutableAffine::translation(tx, ty);
    transform.multiplyBy(MutableAffine::scale(sx, sy));
    transform.multiplyBy(MutableAffine::translation(-viewBox.left(), -viewBox.top()));
    return transform;
}

bool overflowShows(const std::optional<QString>& text)
{
    if (!text)
        return false;
    const QString value = text->trimmed().toLower();
    return value == QLatin1String("visible") || value == QLatin1String("auto");
}
