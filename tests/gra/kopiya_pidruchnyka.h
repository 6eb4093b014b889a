#pragma once
// The tutorial's collection (docs/authoring/orchard) as tests change it: a fresh copy, and its
// files read and written whole.
#include <QByteArray>
#include <QString>

// Copies the collection to `folder` + "/orchard" and returns that folder (holding "materials").
QString kopiyaPidruchnyka(const QString& folder);
QByteArray prochytaty(const QString& path);
bool zapysaty(const QString& path, const QByteArray& bytes);
