#pragma once
// CanonicalizedData: the tables of a build (image data, texts, text lists, numbers). A CMap gives
// every distinct value an index in first-seen order while it grows; once frozen by toList it
// only answers indices of values it holds.
#include "svg/render/si_image.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>
#include <unordered_map>

template <class T, class Hash = std::hash<T>>
class CMap {
public:
    int getIndex(const T& value) {
        const auto found = indices.find(value);
        if (found != indices.end()) {
            return found->second;
        }
        if (!growing) {
            throw std::logic_error("internal error - not growing");
        }
        const int index = int(values.size());
        indices.emplace(value, index);
        values.append(value);
        return index;
    }
    QList<T> toList() {
        growing = false;
        return values;
    }

private:
    std::unordered_map<T, int, Hash> indices;
    QList<T> values;
    bool growing = true;
};

// Compared element by element.
struct CListHash {
    std::size_t operator()(const QStringList& list) const { return qHash(list); }
};
struct SIImageDataHash {
    std::size_t operator()(const SIImageData& data) const { return data.hash(); }
};

struct CanonicalizedData {
    CMap<SIImageData, SIImageDataHash> images;
    CMap<QString> strings;
    CMap<QStringList, CListHash> stringLists;
    CMap<double> floatValues;
};
