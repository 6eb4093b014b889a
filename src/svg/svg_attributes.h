#pragma once
// SvgAttributes: the attributes of one element while the parser reads them (names lower-cased,
// without namespace prefix). Elements have few attributes, so a flat list searched in order is
// faster than a hash.
#include <QString>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

class SvgAttributes {
public:
    bool isEmpty() const { return entries_.empty(); }
    bool contains(QStringView name) const { return find(name) != entries_.end(); }

    // A later value for the same name replaces the earlier one.
    void insert(QString name, QString value)
    {
        if (auto it = find(name); it != entries_.end())
            it->second = std::move(value);
        else
            entries_.emplace_back(std::move(name), std::move(value));
    }

    // Removes the attribute and returns its value.
    std::optional<QString> take(QStringView name)
    {
        const auto it = find(name);
        if (it == entries_.end())
            return std::nullopt;
        QString value = std::move(it->second);
        entries_.erase(it);
        return value;
    }

    QStringList names() const
    {
        QStringList result;
        for (const auto& entry : entries_)
            result << entry.first;
        return result;
    }

private:
    using Entries = std::vector<std::pair<QString, QString>>;
    Entries::iterator find(QStringView name)
    {
        return std::find_if(entries_.begin(), entries_.end(), [name](const auto& e) { return e.first == name; });
    }
    Entries::const_iterator find(QStringView name) const
    {
        return std::find_if(entries_.cbegin(), entries_.cend(), [name](const auto& e) { return e.first == name; });
    }

    Entries entries_;
};
