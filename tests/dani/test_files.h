#pragma once
// Whole-file reads and writes for the tests.
#include <QByteArray>
#include <QString>

QByteArray readAll(const QString& path);  // empty when the file cannot be read
void writeAll(const QString& path, const QByteArray& bytes);
