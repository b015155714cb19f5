#!/usr/bin/env bash
# Sources the bash completion of veltrix-syx and completes command lines in a folder of sample
# files, as bash does on Tab; then holds each command's offered options to its --help.
#   completion_test.sh COMPLETION_FILE VELTRIX_SYX
set -uo pipefail
completion=$(realpath "$1")
syx=$(realpath "$2")

# shellcheck source=/dev/null
source "$completion" || { echo "cannot source $completion"; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
mkdir banks
touch live.qvl pads.qbp combos.qbc waves.qwb one.qvp one.qvc lib.qlr snaps.qls \
      w.qwt s.qsq dump.syx OLD.SYX veltr.dat notes.txt hosts.ins song.midnam r.reabank \
      picture.png

failures=0
# Completes LINE (the word being completed is its last, possibly empty) and prints the
# offered words sorted, on one line.
complete_line() {
    local line=$1
    read -r -a COMP_WORDS <<<"$line"
    [[ $line == *' ' ]] && COMP_WORDS+=('')
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE=$line
    COMP_POINT=${#line}
    COMPREPLY=()
    _veltrix_syx
    printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort | tr '\n' ' ' | sed 's/ $//'
}

check() {
    local line=$1 expected=$2 got
    got=$(complete_line "$line")
    if [[ $got != "$expected" ]]; then
        echo "FAIL: '$line'"
        echo "  expected: $expected"
        echo "  got:      $got"
        failures=$((failures + 1))
    fi
}

# command line | words offered
cases=(
    "veltrix-syx |convert diff info names validate"
    "veltrix-syx co|convert"
    "veltrix-syx --v|--version"
    "veltrix-syx info |OLD.SYX banks combos.qbc dump.syx lib.qlr live.qvl one.qvc one.qvp pads.qbp s.qsq snaps.qls veltr.dat w.qwt waves.qwb"
    "veltrix-syx info --json l|lib.qlr live.qvl"
    "veltrix-syx validate --model |poly veltrix"
    "veltrix-syx validate --model poly p|pads.qbp"
    "veltrix-syx convert |OLD.SYX banks combos.qbc dump.syx live.qvl one.qvc one.qvp pads.qbp veltr.dat waves.qwb"
    "veltrix-syx convert --bank |A B C D"
    "veltrix-syx convert --bank B veltr.dat |OLD.SYX banks combos.qbc dump.syx live.qvl one.qvc one.qvp pads.qbp waves.qwb"
    "veltrix-syx convert veltr.dat out.syx |"
    "veltrix-syx diff |OLD.SYX banks dump.syx lib.qlr live.qvl one.qvp pads.qbp snaps.qls veltr.dat"
    "veltrix-syx diff a.qbp b.qbp |"
    "veltrix-syx names |OLD.SYX banks dump.syx live.qvl pads.qbp veltr.dat"
    "veltrix-syx names --format |cakewalk cubase midnam reabank"
    "veltrix-syx names --format cakewalk -o |banks hosts.ins"
    "veltrix-syx names --format midnam --output |banks song.midnam"
    "veltrix-syx names --format reabank live.qvl |"
    "veltrix-syx names --f|--force --format"
)
for c in "${cases[@]}"; do
    check "${c%%|*}" "${c#*|}"
done

# Every command offers exactly the options its --help lists.
help_options() {
    "$syx" "$@" --help | sed -n '/^Options:/,/^$/p' | grep -oE '^  [^ ]+' |
        tr ',' '\n' | sed 's/^ *//' | sort | tr '\n' ' ' | sed 's/ $//'
}
commands=$("$syx" --help | sed -n '/^Subcommands:/,/^$/p' | grep -oE '^  [a-z]+' | sort |
    tr -d ' ' | tr '\n' ' ' | sed 's/ $//')
check "veltrix-syx " "$commands"
check "veltrix-syx -" "$(help_options)"
for command in $commands; do
    check "veltrix-syx $command -" "$(help_options "$command")"
done

if ((failures > 0)); then
    echo "$failures command line(s) completed wrongly"
    exit 1
fi
echo "every command line completed as expected"
