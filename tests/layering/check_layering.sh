#!/usr/bin/env bash
# Every source folder includes only the folders it may use. The libraries' link lines say the
# same, but the headers of every folder sit under one include root, so a header-only use of a
# folder above would compile and link unnoticed; this check catches it.
# Usage: check_layering.sh <source root> [<core test binary>]
set -euo pipefail
src=$1
core_tests=${2:-}

# Folders a folder may include from, named exactly: "platform" is not "platform/desktop", so the
# core stays free of anything that needs a display.
declare -A allowed=(
    [platform]="platform"
    [platform/desktop]="platform/desktop platform"
    [core]="core platform"
    [history]="history core platform"
    [controls]="controls"
    [ui]="ui core platform"
    [localisation]="localisation controls platform platform/desktop"
    [windows]="windows ui core controls localisation platform platform/desktop"
    [statistics]="statistics ui core"
    [online]="online ui core controls platform platform/desktop"
    [app]="app ui core localisation platform"
    [helper]="helper online history platform"
)

failures=0
for folder in "${!allowed[@]}"; do
    for file in "$src/$folder"/*.h "$src/$folder"/*.cpp; do
        [[ -e "$file" ]] || continue
        # The program's entry is the one place that puts every library together.
        [[ "$file" == "$src/app/main.cpp" ]] && continue
        while IFS= read -r included; do
            target=${included%/*}
            ok=false
            for permitted in ${allowed[$folder]}; do
                [[ "$target" == "$permitted" ]] && ok=true
            done
            if ! $ok; then
                echo "${file#$src/}: includes $included, which $folder may not use"
                failures=$((failures + 1))
            fi
        done < <(sed -n 's/^#include "\([a-z]*\/[^"]*\)"/\1/p' "$file")
    done
done

# The core and its tests run with Qt Core alone: no drawing, and the history's database stays in
# its own library.
if [[ -n "$core_tests" ]]; then
    if ldd "$core_tests" | grep -E 'libQt6(Gui|Widgets|Sql)' ; then
        echo "$core_tests links Qt Gui, Qt Widgets or Qt Sql"
        failures=$((failures + 1))
    fi
fi

if ((failures > 0)); then
    echo "$failures layering violation(s)"
    exit 1
fi
echo "every folder includes only what it may use"
