#!/usr/bin/env bash
# Fails, naming each offending line, when a source file includes a header of a
# layer above its own, or when two units of the tree include each other (a.cpp
# includes b.h and b.cpp includes a.h, or two headers each other). The layers, bottom up:
# platform; rules on it; engine on rules; display on platform and rules;
# savedgames on rules; game on all. Usage: check-layers.sh [source root]
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"

layers=(platform rules engine display savedgames game)
files=$(find "${layers[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) | sort)

# shellcheck disable=SC2086
grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' $files | awk '
    # Why the file of layer `from` may not include `inc` of layer `to`; empty when it may.
    function refusal(from, inc, to) {
        if (inc ~ /^platform\/(internal|font)\.h$/ && from != "platform")
            return "layer " from " may not include the private headers of platform"
        if (inc == "rules/internal.h" && from != "rules")
            return "layer " from " may not include the private headers of rules"
        if (from == "game" || to == from)
            return ""
        if (from == "platform")
            return "layer platform may not include layer " to
        if (from == "rules" && to == "platform") {
            if (inc ~ /^platform\/(graphics|console|pointer|window|keymap|headless|png)\.h$/)
                return "layer rules may not include the drawing headers of platform"
            return ""
        }
        if (from == "engine" && to == "platform") {
            if (inc == "platform/clock.h")
                return ""
            return "layer engine may include only clock.h of platform"
        }
        if (from == "engine" && to == "rules")
            return ""
        if (from == "display" && (to == "rules" || to == "platform"))
            return ""
        if (from == "savedgames" && to == "rules")
            return ""
        if (from == "savedgames" && to == "platform") {
            if (inc ~ /^platform\/(files|clock)\.h$/)
                return ""
            return "layer savedgames may include only files.h and clock.h of platform"
        }
        return "layer " from " may not include layer " to
    }
    {
        # grep -Hn gives file:line:text
        file = $0; sub(/:.*/, "", file)
        rest = substr($0, length(file) + 2)
        line = rest; sub(/:.*/, "", line)
        inc = rest; sub(/^[^"]*"/, "", inc); sub(/".*/, "", inc)
        from = file; sub(/\/.*/, "", from)
        to = inc; sub(/\/.*/, "", to)
        why = refusal(from, inc, to)
        if (why != "") {
            print file ":" line ": includes " inc " (" why ")"
            bad++
        }
        # The unit a file belongs to: its path without the extension, with
        # the kind of file that includes (a source or a header).
        unit = file; sub(/\.(cpp|h)$/, "", unit)
        kind = file ~ /\.cpp$/ ? "cpp" : "h"
        target = inc; sub(/\.h$/, "", target)
        if (target != unit && !((kind, unit, target) in edge)) {
            edge[kind, unit, target] = file ":" line
            pairs[++npairs] = kind SUBSEP unit SUBSEP target
        }
    }
    END {
        for (k = 1; k <= npairs; k++) {
            split(pairs[k], ab, SUBSEP)
            if (ab[2] < ab[3] && ((ab[1], ab[3], ab[2]) in edge)) {
                print edge[ab[1], ab[2], ab[3]] ": " ab[2] " and " ab[3] " include each other " \
                      "(also " edge[ab[1], ab[3], ab[2]] ")"
                bad++
            }
        }
        if (bad) {
            print bad " include(s) run against the layers"
            exit 1
        }
    }'
