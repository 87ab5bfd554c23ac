// The memory of positions reached by captures at plies 3 to 9, one list per
// ply in the order of addition, keyed by the whole Board text, created before
// each iteration and released after it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "rules/board.h"

namespace engine {

constexpr int FirstMemoryPly = 3;
constexpr int LastMemoryPly = 9;
constexpr std::array<std::int16_t, LastMemoryPly + 1> MemoryWalkLimit{0,   0,   0,   100, 100,
                                                                      100, 100, 100, 200, 400};

// The memory of one search; each engine has its own.
class PositionMemory {
  public:
    PositionMemory();
    ~PositionMemory();
    PositionMemory(const PositionMemory&) = delete;
    PositionMemory& operator=(const PositionMemory&) = delete;

    void CreatePositionMemory();
    void FreePositionMemory();

    // Looks the Board up among the first MemoryWalkLimit[ply] + 1 entries of
    // the list of that ply; when absent from a list that still has room,
    // appends it with scores 0/0. Score and TieScore are 0 unless found.
    void LookupPosition(const rules::Board& board, std::uint8_t ply, bool& found,
                        std::uint8_t& score, std::uint8_t& tieScore);
    // Writes the scores into the entry of that Board, if the list holds one.
    void StorePosition(const rules::Board& board, std::uint8_t score, std::uint8_t tieScore,
                       std::uint8_t ply);

    // Entries in the list of that ply (0 when the memory does not exist).
    int PositionMemorySize(std::uint8_t ply) const;
    bool PositionMemoryExists() const;

    // The list of one ply, opaque outside the memory's file.
    struct PlyMemory;

  private:
    PlyMemory* ListOf(std::uint8_t ply) const;
    std::array<std::unique_ptr<PlyMemory>, LastMemoryPly + 1> Lists;
};

}  // namespace engine
