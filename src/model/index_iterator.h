#pragma once
// An iterator over a container whose elements are worked out when they are
// read (the column's tops, the samples put together from their parts): it
// keeps the container and a place, and hands out values, not references.

#include <compare>
#include <cstddef>
#include <iterator>
#include <type_traits>
#include <utility>

namespace model {

template <typename Container>
class IndexIterator {
public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = std::remove_cvref_t<decltype(std::declval<const Container &>()[0])>;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = value_type;

    IndexIterator() = default;
    IndexIterator(const Container *container, std::size_t i)
        : container_(container)
        , i_(i)
    {}
    value_type operator*() const { return (*container_)[i_]; }
    value_type operator[](difference_type k) const { return (*container_)[std::size_t(difference_type(i_) + k)]; }
    IndexIterator &operator++() { return ++i_, *this; }
    IndexIterator operator++(int) { return {container_, i_++}; }
    IndexIterator &operator--() { return --i_, *this; }
    IndexIterator operator--(int) { return {container_, i_--}; }
    IndexIterator &operator+=(difference_type k) { return i_ = std::size_t(difference_type(i_) + k), *this; }
    IndexIterator &operator-=(difference_type k) { return *this += -k; }
    friend IndexIterator operator+(IndexIterator it, difference_type k) { return it += k; }
    friend IndexIterator operator+(difference_type k, IndexIterator it) { return it += k; }
    friend IndexIterator operator-(IndexIterator it, difference_type k) { return it -= k; }
    difference_type operator-(const IndexIterator &other) const
    {
        return difference_type(i_) - difference_type(other.i_);
    }
    bool operator==(const IndexIterator &other) const { return i_ == other.i_; }
    auto operator<=>(const IndexIterator &other) const { return i_ <=> other.i_; }

    /// The place in the container, from 0.
    std::size_t index() const { return i_; }

private:
    const Container *container_ = nullptr;
    std::size_t i_ = 0;
};

} // namespace model
