// The transposition table of the search of levels 6 to 9: what the search
// learnt of a position, found again by its hash, whichever way the position
// was reached and across the moves of a game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::modern {

enum class Bound : std::uint8_t { None, Upper, Lower, Exact };

struct TableEntry {
    std::uint64_t key = 0;
    std::int16_t score = 0;
    // The move's place in the position's list of moves, from 1; 0 for none.
    std::uint16_t move = 0;
    std::int8_t depth = 0;
    Bound bound = Bound::None;
    // The search that wrote the entry: older ones give way first.
    std::uint8_t generation = 0;
    std::uint8_t unused = 0;
};
static_assert(sizeof(TableEntry) == 16);

class TranspositionTable {
  public:
    static constexpr int DefaultMegabytes = 64;
    static constexpr int BucketSize = 4;

    // A table of about `megabytes` (at least one bucket), every entry empty.
    explicit TranspositionTable(int megabytes = DefaultMegabytes);
    void Resize(int megabytes);
    int Megabytes() const { return megabytes_; }

    // Every entry emptied: the next search knows nothing of the earlier ones.
    void Clear();
    // A new search begins: the entries of earlier ones are replaced first.
    void NewSearch() { ++generation_; }

    // The bucket of this hash asked of the memory ahead of its Probe.
    void Prefetch(std::uint64_t key) const {
        __builtin_prefetch(&entries_[BucketOf(key) * BucketSize]);
    }
    // The entry of this hash, or nullptr.
    const TableEntry* Probe(std::uint64_t key) const;
    void Store(std::uint64_t key, int score, Bound bound, int depth, int move);

  private:
    std::vector<TableEntry> entries_;
    std::size_t buckets_ = 0;
    int megabytes_ = 0;
    std::uint8_t generation_ = 0;

    std::size_t BucketOf(std::uint64_t key) const {
        return static_cast<std::size_t>((static_cast<unsigned __int128>(key) * buckets_) >> 64);
    }
};

}  // namespace engine::modern
