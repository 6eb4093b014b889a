/*
 * Turns JSON values into text and reads numbers back from text; textForm leaves reals to realText,
 * and the two readers return none for what they cannot parse.
 */
#include "dani/json_text.h"

#include <QLocale>
#include <cmath>

QString textForm(const nlohmann::ordered_json& value) {
    switch (value.type()) {
    case nlohmann::json::value_t::string: return QString::fromStdString(value.get_ref<const std::string&>());
    case nlohmann::json::value_t::number_integer: return QString::number(value.get<qint64>());
    case nlohmann::json::value_t::number_unsigned: return QString::number(value.get<quint64>());
    case nlohmann::json::value_t::number_float: return realText(value.get<double>());
    case nlohmann::json::value_t::boolean: return value.get<bool>() ? "true" : "false";
    case nlohmann::json::value_t::null: return "null";
    // Arrays and objects become their compact JSON text.
    default: return QString::fromStdString(value.dump());
    }
}

std::optional<int> readInteger(const QString& text) {
    const QString trimmed = text.trimmed();
    const qsizetype start = trimmed.startsWith('+') || trimmed.startsWith('-') ? 1 : 0;
    // Catches an empty text and a lone sign.
    if (trimmed.size() == start) return std::nullopt;
    for (qsizetype i = start; i < trimmed.size(); ++i)
        if (trimmed[i] < '0' || trimmed[i] > '9') return std::nullopt;
    bool ok = false;
    // Only the range is left to check: 2147483648 gives none.
    const int value = trimmed.toInt(&ok);
    if (!ok) return std::nullopt;
    return value;
}

std::optional<double> readReal(const QString& text) {
    bool ok = false;
    // The C locale keeps "." as the decimal point whatever the user's language.
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok) return std::nullopt;
    return value;
}

QString realText(double value) {
    // So 3 gives "3.0", while 0.25, infinities and values from 1e15 up take the shortest form
    // below.
    if (std::isfinite(value) && value == std::trunc(value) && std::abs(value) < 1e15)
        return QString::number(value, 'f', 1);
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}
