#!/usr/bin/env bash
# clang-format over the project's own C++ (tracked files only), with the style of .clang-format.
#   scripts/format.sh check   list the files that are not formatted; exit 1 if there are any
#   scripts/format.sh fix     format them in place
set -euo pipefail
cd "$(dirname "$0")/.."

FORMAT=${CLANG_FORMAT:-clang-format-14}
JOBS=${JOBS:-$(nproc)}
FOLDERS=(engine game app tools tests bench fuzz)

files() {
    local patterns=()
    for f in "${FOLDERS[@]}"; do patterns+=("$f/*.cpp" "$f/*.h"); done
    git ls-files -z -- "${patterns[@]}"
}

# A style file clang-format cannot read would make every file look unformatted; say so instead.
"$FORMAT" --dump-config >/dev/null

case "${1:-}" in
check)
    # --dry-run -Werror fails a file that would change; its name is all we print.
    unformatted=$(files | xargs -0 -P "$JOBS" -n 16 sh -c '
        for f; do "$0" --dry-run -Werror "$f" >/dev/null 2>&1 || echo "$f"; done' "$FORMAT" | sort)
    if [ -n "$unformatted" ]; then
        echo "$unformatted"
        echo "format: $(echo "$unformatted" | wc -l) files are not formatted; scripts/format.sh fix formats them" >&2
        exit 1
    fi
    echo "format: every file is formatted"
    ;;
fix)
    files | xargs -0 -P "$JOBS" -n 16 "$FORMAT" -i
    ;;
*)
    echo "usage: $0 check|fix" >&2
    exit 2
    ;;
esac
