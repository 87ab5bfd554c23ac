#include "engine/memory.h"

#include <cstring>
#include <memory>
#include <vector>

namespace engine {

namespace {

struct MemoryEntry {
    std::array<char, 51> text;
    std::uint8_t score;
    std::uint8_t tieScore;
    std::uint64_t key;
};

// A list never holds more than MemoryWalkLimit + 1 entries, and a lookup
// compares that many, so a lookup sees every entry of its list: an index by
// key finds exactly what the walk from the head would find. The entries stay
// in the order of addition.
constexpr int SlotCount = 1024;
static_assert(SlotCount >= 2 * (400 + 1));

}  // namespace

struct PositionMemory::PlyMemory {
    std::vector<MemoryEntry> entries;
    std::array<std::int16_t, SlotCount> slots;
    // The last lookup: its text, the entry it found or appended (-1 when the
    // list was full) and the list's size after it. The search stores the
    // position it just looked up, so the store need not hash it again; the
    // list only grows by lookups, so an unchanged size means the same answer.
    std::array<char, 51> lastText{};
    int lastIndex = -1;
    std::size_t lastSize = ~std::size_t{0};
};

namespace {

std::uint64_t Word(const char* p) {
    std::uint64_t w = 0;
    std::memcpy(&w, p, sizeof w);
    return w;
}

std::uint64_t KeyOf(const char* text) {
    // text points at square 1; 51 characters follow.
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    for (int offset : {0, 8, 16, 24, 32, 40, 43}) {
        h ^= Word(text + offset);
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 29;
    }
    return h;
}

// The slot holding the entry of this text, or the empty slot where it would go.
int FindSlot(const PositionMemory::PlyMemory& list, const char* text, std::uint64_t key) {
    int slot = static_cast<int>(key >> 54) & (SlotCount - 1);
    for (;;) {
        const int index = list.slots[slot];
        if (index < 0) return slot;
        const MemoryEntry& e = list.entries[index];
        if (e.key == key && std::memcmp(e.text.data(), text, 51) == 0) return slot;
        slot = (slot + 1) & (SlotCount - 1);
    }
}

}  // namespace

PositionMemory::PositionMemory() = default;
PositionMemory::~PositionMemory() = default;

PositionMemory::PlyMemory* PositionMemory::ListOf(std::uint8_t ply) const {
    if (ply < FirstMemoryPly || ply > LastMemoryPly) return nullptr;
    return Lists[ply].get();
}

void PositionMemory::CreatePositionMemory() {
    for (int ply = FirstMemoryPly; ply <= LastMemoryPly; ++ply) {
        auto list = std::make_unique<PlyMemory>();
        list->entries.reserve(MemoryWalkLimit[ply] + 1);
        list->slots.fill(-1);
        Lists[ply] = std::move(list);
    }
}

void PositionMemory::FreePositionMemory() {
    for (int ply = FirstMemoryPly; ply <= LastMemoryPly; ++ply) Lists[ply].reset();
}

void PositionMemory::LookupPosition(const rules::Board& board, std::uint8_t ply, bool& found,
                                    std::uint8_t& score, std::uint8_t& tieScore) {
    score = 0;
    tieScore = 0;
    found = false;
    PlyMemory* list = ListOf(ply);
    if (!list) return;
    const char* text = board.cells.data() + 1;
    const std::uint64_t key = KeyOf(text);
    const int slot = FindSlot(*list, text, key);
    const int index = list->slots[slot];
    std::memcpy(list->lastText.data(), text, 51);
    list->lastIndex = index;
    list->lastSize = list->entries.size();
    if (index >= 0) {
        found = true;
        score = list->entries[index].score;
        tieScore = list->entries[index].tieScore;
        return;
    }
    // The walk gives up after MemoryWalkLimit + 1 entries without appending.
    if (static_cast<int>(list->entries.size()) > MemoryWalkLimit[ply]) return;
    MemoryEntry e;
    std::memcpy(e.text.data(), text, 51);
    e.score = 0;
    e.tieScore = 0;
    e.key = key;
    list->slots[slot] = static_cast<std::int16_t>(list->entries.size());
    list->lastIndex = static_cast<int>(list->entries.size());
    list->entries.push_back(e);
    list->lastSize = list->entries.size();
}

void PositionMemory::StorePosition(const rules::Board& board, std::uint8_t score,
                                   std::uint8_t tieScore, std::uint8_t ply) {
    PlyMemory* list = ListOf(ply);
    if (!list) return;
    const char* text = board.cells.data() + 1;
    int index = -1;
    if (list->lastSize == list->entries.size() && std::memcmp(list->lastText.data(), text, 51) == 0)
        index = list->lastIndex;
    else index = list->slots[FindSlot(*list, text, KeyOf(text))];
    if (index < 0) return;
    list->entries[index].score = score;
    list->entries[index].tieScore = tieScore;
}

int PositionMemory::PositionMemorySize(std::uint8_t ply) const {
    const PlyMemory* list = ListOf(ply);
    return list ? static_cast<int>(list->entries.size()) : 0;
}

bool PositionMemory::PositionMemoryExists() const { return Lists[FirstMemoryPly] != nullptr; }

}  // namespace engine
