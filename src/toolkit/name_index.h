#pragma once
// Case-insensitive lookup of names in a list, as sameText matches them, in
// constant time: for readers that look a name up on every row among the names
// read so far, so that a row costs the same however many names there are.

#include "toolkit/text.h"

#include <QHash>
#include <QString>
#include <QStringView>

#include <optional>
#include <utility>
#include <vector>

namespace toolkit {

// Case-insensitive lookup of names, first entry winning, as the type lists
// are searched from index 0. Tables repeat a few spellings on every row, so
// those are remembered exactly and found without building a key.
class NameIndex {
public:
    template <typename Range, typename NameOf>
    void build(const Range &items, NameOf nameOf)
    {
        index_.clear();
        recent_.clear();
        qint64 i = 0;
        for (const auto &item : items)
            addIfAbsent(nameOf(item), i++);
    }
    std::optional<qint64> find(QStringView name)
    {
        for (const auto &[spelling, i] : recent_)
            if (spelling.size() == name.size() && spelling == name)
                return i;
        auto it = index_.constFind(toolkit::nameKey(name));
        if (it == index_.constEnd())
            return std::nullopt;
        remember(name, *it);
        return *it;
    }
    // For a name that find() did not find.
    void add(QStringView name, qint64 i)
    {
        index_.insert(toolkit::nameKey(name), i);
        remember(name, i);
    }
    void addIfAbsent(QStringView name, qint64 i)
    {
        const QString key = toolkit::nameKey(name);
        if (!index_.contains(key))
            index_.insert(key, i);
    }

private:
    void remember(QStringView name, qint64 i)
    {
        if (recent_.size() < 32)
            recent_.emplace_back(name.toString(), i);
    }
    QHash<QString, qint64> index_;
    std::vector<std::pair<QString, qint64>> recent_;
};

} // namespace toolkit
