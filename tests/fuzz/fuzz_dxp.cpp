// libFuzzer target for the DXP message decoder: any bytes cut at their NULs,
// no crash; a refused message gives its reason; a message decoded encodes to
// a text that decodes to the same encoding; a move it names, when legal in
// the opening or in the request's position, is that position's legal move.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/dxp_protocol.h"
#include "rules/position.h"

namespace {

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "fuzz_dxp: %s\n", what);
        std::abort();
    }
}

rules::Position Start = rules::OpeningPosition();

void CheckMessage(const std::string& text) {
    std::string why;
    const auto message = game::DecodeDxp(text, &why);
    if (!message) {
        Check(!why.empty(), "a refused message gave no reason");
        return;
    }
    const std::string encoded = game::EncodeDxp(*message);
    Check(encoded.size() <= game::DxpMaxMessage, "an encoding longer than a message may be");
    const auto again = game::DecodeDxp(encoded, &why);
    Check(again.has_value(), "an encoding does not decode");
    Check(game::EncodeDxp(*again) == encoded, "an encoding does not come back the same");
    if (message->kind == 'R' && message->request.start) Start = *message->request.start;
    if (message->kind == 'M') {
        for (const rules::Position& p : {rules::OpeningPosition(), Start}) {
            const auto move = game::LegalDxpMove(message->move, p);
            if (!move) continue;
            bool found = false;
            for (const rules::Move& m : rules::LegalMoves(p)) found = found || m == *move;
            Check(found, "a move matched is not legal");
            const auto back = game::LegalDxpMove(game::DxpMoveOf(*move, 0), p);
            Check(back && back->SameMove(*move), "a move does not come back from its message");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string buffer(reinterpret_cast<const char*>(data), size);
    Start = rules::OpeningPosition();
    for (const std::string& text : game::TakeDxpMessages(buffer)) CheckMessage(text);
    Check(buffer.size() <= game::DxpMaxMessage, "a partial message longer than a message");
    CheckMessage(buffer);
    return 0;
}
