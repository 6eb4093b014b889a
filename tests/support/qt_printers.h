#pragma once
// Readable GoogleTest output for Qt values.
#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& value, std::ostream* out) { *out << '"' << value.toStdString() << '"'; }
inline void PrintTo(const QStringList& value, std::ostream* out) {
    *out << '[' << value.join(", ").toStdString() << ']';
}
