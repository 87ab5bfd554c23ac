"""Boards, moves and the think command, shared by the level scripts.

A board is the 51-character text of `orvande think`: squares 1..50 from the
top ('0' empty, '2' and '4' the computer's man and king, '1' and '3' the
person's), then the guard '7'. The computer's men move toward 46..50.
A move is the whole record as the tools print it: the origin, then
jumped,landing pairs, or origin 0 destination for a quiet move.
"""

import os
import subprocess

START = "2" * 20 + "0" * 10 + "1" * 20 + "7"
SWAP = {"0": "0", "1": "2", "2": "1", "3": "4", "4": "3"}
HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_BINARY = os.path.join(HERE, "..", "build", "orvande")


def board_text(position):
    return START if position == "start" else position


def mirror(board):
    """The board turned 180 degrees with the colours swapped: the person's
    side becomes the computer's, square k becomes 51 - k."""
    assert len(board) == 51 and board[50] == "7", board
    return "".join(SWAP[board[50 - k]] for k in range(1, 51)) + "7"


def mirror_move(move):
    return tuple(0 if s == 0 else 51 - s for s in move)


def is_capture(move):
    return any(move[1::2])


def apply_move(board, move):
    """The board after `move`: the jumped pieces go, the piece lands, a man
    that ends on the far row is crowned."""
    cells = list(board)
    origin, final = move[0], move[-1]
    piece = cells[origin - 1]
    assert piece in "1234", (board, move)
    cells[origin - 1] = "0"
    for jumped in move[1::2]:
        if jumped:
            assert cells[jumped - 1] in "1234", (board, move)
            cells[jumped - 1] = "0"
    assert cells[final - 1] == "0", (board, move)
    if piece == "2" and 46 <= final <= 50:
        piece = "4"
    elif piece == "1" and 1 <= final <= 5:
        piece = "3"
    cells[final - 1] = piece
    return "".join(cells)


def run(binary, *args):
    done = subprocess.run([binary, *args], capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError("%s %s: %s" % (binary, " ".join(args), done.stderr.strip()))
    return done.stdout


def legal_moves(binary, board):
    """The computer's legal moves on `board`."""
    out = run(binary, "moves", board, "--side", "computer")
    return [tuple(int(x) for x in line.split()) for line in out.splitlines() if line.strip()]


def think(binary, board, level, move_number, pace):
    """The computer's search: (iterations, candidates), each iteration as
    (depth, base depth, positions made so far)."""
    out = run(binary, "think", board, "--level", str(level), "--move-number", str(move_number),
              "--pace", pace)
    iterations, candidates, expected = [], [], None
    for line in out.splitlines():
        words = line.split()
        if not words:
            continue
        if words[0] == "iteration":
            iterations.append(tuple(int(x) for x in words[1:4]))
        elif words[0] == "candidates":
            expected = int(words[1])
        elif words[0] == "move":
            candidates.append(tuple(int(x) for x in words[1:]))
    assert expected is not None and expected == len(candidates), out
    return iterations, candidates
