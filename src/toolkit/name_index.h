#pragma once
// Case-insensitive lookup of names in a list, as sameText matches them, in
// constant time: for readers that look a name up on every row among the names
// read so far, so that a row costs the same however many names there are.

#include "toolkit/text.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <unordered_map>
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
        auto it = index_.find(toolkit::nameKey(name));
        if (it == index_.end())
            return std::nullopt;
        remember(name, it->second);
        return it->second;
    }
    // For a name that find() did not find.
    void add(QStringView name, qint64 i)
    {
        index_.insert_or_assign(toolkit::nameKey(name), i);
        remember(name, i);
    }
    void addIfAbsent(QStringView name, qint64 i) { index_.try_emplace(toolkit::nameKey(name), i); }

private:
    void remember(QStringView name, qint64 i)
    {
        if (recent_.size() < 32)
            recent_.emplace_back(name.toString(), i);
    }
    // Not a QHash: a QHash insertion that runs out of memory ends the
    // program (it inserts under noexcept), where a read is to be refused.
    std::unordered_map<QString, qint64> index_;
    std::vector<std::pair<QString, qint64>> recent_;
};

} // namespace toolkit
