#include "engine/transposition.h"

#include <algorithm>

namespace engine::modern {

TranspositionTable::TranspositionTable(int megabytes) { Resize(megabytes); }

void TranspositionTable::Resize(int megabytes) {
    megabytes_ = std::max(megabytes, 1);
    const std::size_t bytes = static_cast<std::size_t>(megabytes_) * 1024 * 1024;
    buckets_ = std::max<std::size_t>(1, bytes / (sizeof(TableEntry) * BucketSize));
    entries_.assign(buckets_ * BucketSize, TableEntry{});
    entries_.shrink_to_fit();
    generation_ = 0;
}

void TranspositionTable::Clear() {
    std::fill(entries_.begin(), entries_.end(), TableEntry{});
    generation_ = 0;
}

const TableEntry* TranspositionTable::Probe(std::uint64_t key) const {
    const TableEntry* bucket = &entries_[BucketOf(key) * BucketSize];
    for (int i = 0; i < BucketSize; ++i)
        if (bucket[i].key == key && bucket[i].bound != Bound::None) return &bucket[i];
    return nullptr;
}

void TranspositionTable::Store(std::uint64_t key, int score, Bound bound, int depth, int move) {
    TableEntry* bucket = &entries_[BucketOf(key) * BucketSize];
    // The entry of the same position, else the one worth least: an empty
    // one, then one of an older search, then the shallowest.
    TableEntry* target = bucket;
    int worst = 1 << 30;
    for (int i = 0; i < BucketSize; ++i) {
        TableEntry& e = bucket[i];
        if (e.key == key || e.bound == Bound::None) {
            target = &e;
            break;
        }
        const int worth = e.depth + (e.generation == generation_ ? 256 : 0);
        if (worth < worst) {
            worst = worth;
            target = &e;
        }
    }
    // A shallower result of the same position keeps the deeper one's move
    // when it has none of its own.
    if (target->key == key && move == 0) move = target->move;
    target->key = key;
    target->score = static_cast<std::int16_t>(score);
    target->move = static_cast<std::uint16_t>(move);
    target->depth = static_cast<std::int8_t>(std::clamp(depth, -128, 127));
    target->bound = bound;
    target->generation = generation_;
}

}  // namespace engine::modern
