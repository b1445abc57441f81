// A small map from a sender's address (its IPv4 address and port in one number, never 0) to
// a number, kept in one array: a lane looks up the sender of every datagram it relays, and a
// lookup here is one or two reads of memory rather than a walk between scattered nodes.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lobby {

class AddressTable {
  public:
    // The value of key, or -1.
    int find(std::uint64_t key) const {
        if (slots_.empty() || key == 0) return -1;
        for (std::size_t at = home(key);; at = next(at)) {
            if (slots_[at].key == key) return slots_[at].value;
            if (slots_[at].key == 0) return -1;
        }
    }
    bool contains(std::uint64_t key) const { return find(key) >= 0; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    // Sets key's value (value >= 0); key 0 is no address and is not kept.
    void set(std::uint64_t key, int value) {
        if (key == 0) return;
        if (2 * (size_ + 1) > slots_.size()) grow();
        std::size_t at = home(key);
        for (; slots_[at].key != 0 && slots_[at].key != key; at = next(at)) {}
        if (slots_[at].key == 0) ++size_;
        slots_[at] = {key, value};
    }

    void erase(std::uint64_t key) {
        if (slots_.empty() || key == 0) return;
        std::size_t at = home(key);
        for (; slots_[at].key != key; at = next(at))
            if (slots_[at].key == 0) return;
        // Later entries of the same run move back into the gap, so that no lookup stops
        // short at an empty slot before its key.
        for (std::size_t from = next(at); slots_[from].key != 0; from = next(from)) {
            const std::size_t wanted = home(slots_[from].key);
            const bool stays =
                at <= from ? at < wanted && wanted <= from : at < wanted || wanted <= from;
            if (stays) continue;
            slots_[at] = slots_[from];
            at = from;
        }
        slots_[at] = {};
        --size_;
    }

  private:
    struct Slot {
        std::uint64_t key = 0;
        int value = -1;
    };
    std::size_t home(std::uint64_t key) const {
        // Fibonacci hashing spreads the ports of one address over the table.
        return static_cast<std::size_t>((key * 0x9e3779b97f4a7c15ULL) >> shift_);
    }
    std::size_t next(std::size_t at) const { return (at + 1) & (slots_.size() - 1); }
    void grow() {
        std::vector<Slot> old = std::move(slots_);
        const std::size_t capacity = std::max<std::size_t>(16, 2 * old.size());
        slots_.assign(capacity, Slot{});
        shift_ = 64 - std::countr_zero(capacity);
        size_ = 0;
        for (const Slot& s : old)
            if (s.key != 0) set(s.key, s.value);
    }

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
    int shift_ = 64;
};

} // namespace lobby
