#!/usr/bin/env bash
# Fails, naming each offending line, when a source file includes a header of a
# layer above its own. The layers, bottom up: platform, rules, engine, display,
# savedgames, game. Usage: check-layers.sh [source root]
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
            if (inc ~ /^platform\/(clock|backend)\.h$/)
                return ""
            return "layer engine may include only clock.h and backend.h of platform"
        }
        if (from == "engine" && to == "rules")
            return ""
        if (from == "display" && (to == "rules" || to == "platform"))
            return ""
        if (from == "savedgames") {
            if (to ~ /^(rules|display|platform)$/ || inc ~ /^(engine\/settings|game\/state)\.h$/)
                return ""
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
    }
    END {
        if (bad) {
            print bad " include(s) run against the layers"
            exit 1
        }
    }'
