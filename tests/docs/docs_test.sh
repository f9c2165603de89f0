#!/usr/bin/env bash
# The manual pages and the bash completion as they are installed: the pages format without a
# warning, and the pages and the completion know every option and key that tarvelo-calc's own
# --help names (the judge here: the program itself, not the generator that wrote them).
#   docs_test.sh TARVELO-CALC MAN-FOLDER COMPLETION
set -uo pipefail
calc=$(realpath "$1") pages=$(realpath "$2") completion=$(realpath "$3")
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

help=$("$calc" --help)
# The keys: the words after "Keys (any letter case):" up to the example.
keys=$(sed -n '/^Keys (any letter case):/,/^  Example:/p' <<<"$help" | sed '$d' |
  sed 's/^Keys (any letter case)://' | tr -s ' \n' '\n' | sed '/^$/d')
# The options: each "  --name" or "  -h" that starts a line of the options list.
options=$(sed -n '/^Options:/,/^$/p' <<<"$help" | grep -oE '^  --?[a-z-]*' | sed 's/^ *//')
[ "$(wc -l <<<"$keys")" -ge 20 ] || fail "--help lists too few keys: $keys"
[ "$(wc -l <<<"$options")" -ge 7 ] || fail "--help lists too few options: $options"

# ---- The pages ------------------------------------------------------------------------------
for page in tarvelo tarvelo-calc; do
  file=$pages/$page.1
  [ -s "$file" ] || { fail "$file is missing"; continue; }
  out=$(mandoc -Tlint -W warning "$file" 2>&1) || fail "mandoc -Tlint on $page: $out"
  [ -z "$out" ] || fail "mandoc -Tlint on $page: $out"
  out=$(groff -ww -man -z "$file" 2>&1)
  [ -z "$out" ] || fail "groff -ww on $page: $out"
  out=$(MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null)
  [ -z "$out" ] || fail "man --warnings -l on $page: $out"
done
text=$(MANWIDTH=200 man -l "$pages/tarvelo-calc.1" 2>/dev/null)
while read -r key; do
  grep -qE "^       $(sed 's/[/.]/\\&/g' <<<"$key") \(section (Calculate|Audio|Video)\)$" <<<"$text" ||
    fail "tarvelo-calc(1) has no entry for the key $key"
done <<<"$keys"
while read -r option; do
  grep -qE "^       $option\b" <<<"$text" || grep -qE "^       [^ ].*, $option\b" <<<"$text" ||
    fail "tarvelo-calc(1) does not describe the option $option"
done <<<"$options"
# The worked example is what the program prints.
example=$(sed -n '/^           \$ tarvelo-calc VideoRate=1500 SoundRate=128 TotalTime=90$/,/^$/p' <<<"$text" |
  sed '1d;$d' | sed 's/^           //')
[ -n "$example" ] || fail "tarvelo-calc(1) has no worked example"
[ "$example" = "$("$calc" VideoRate=1500 SoundRate=128 TotalTime=90)" ] ||
  fail "the worked example of tarvelo-calc(1) is not what the program prints: $example"
# The examples run, one after the other, in a folder with what their introduction names.
examples=$(mktemp -d)
sed -n '/^EXAMPLES$/,/^SEE ALSO$/p' <<<"$text" | grep '^           ' | sed 's/^           //' \
  >"$examples/run.sh"
grep -q 'tarvelo-calc --json' "$examples/run.sh" || fail "no examples found in tarvelo-calc(1)"
(
  cd "$examples" && mkdir old bin && ln -s "$calc" bin/tarvelo-calc || exit 1
  for movie in a b c; do
    bin/tarvelo-calc --save $movie.Tvl VideoRate=1 SoundRate=128 TotalTime=95 >/dev/null || exit 1
  done
  printf 'DivX MPEG-5.00 Pro\n1500\n128\n90\n44100\nStereo\n640*352\n29.97\nHigh Action\n\n\nMovie\n\n\n1-Pass\n2\n12\n10\n2000\n20\n300\n' >old/one.txt
  PATH=$examples/bin:$PATH bash -e run.sh >out 2>err
) || fail "the examples of tarvelo-calc(1) failed: $(cat "$examples/err" 2>/dev/null)"
grep -q 'not converted' "$examples/out" && fail "an example did not convert: $(cat "$examples/out")"
[ -s "$examples/Movies/one.Tvl" ] || fail "the conversion example wrote no Movies/one.Tvl"
grep -q '"file":"Movies/one.Tvl"' "$examples/out" || fail "the JSON example did not read Movies"
rm -rf "$examples"

window=$(MANWIDTH=200 man -l "$pages/tarvelo.1" 2>/dev/null)
for word in Config.ini Movies tarvelo-calc "Probable Outcome" "1,000,000 bytes" 1.04789; do
  grep -qF "$word" <<<"$window" || fail "tarvelo(1) does not mention $word"
done

# ---- The completion -------------------------------------------------------------------------
# What the completion offers for the words of a command line, the last being the one completed,
# sorted, one per line; with bash-completion loaded as an interactive shell has it, or alone.
offers() {
  local mode=$1
  shift
  bash -c '
    mode=$1 completion=$2
    shift 2
    if [ "$mode" = loaded ] && [ -r /usr/share/bash-completion/bash_completion ]; then
      . /usr/share/bash-completion/bash_completion
    fi
    . "$completion"
    if [ "$mode" = alone ]; then   # bash itself splits a word at "="
      words=()
      for w in "$@"; do
        while [[ $w == *=* ]]; do words+=("${w%%=*}" "="); w=${w#*=}; done
        words+=("$w")
      done
      set -- "${words[@]}"
    fi
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _tarvelo_calc tarvelo-calc "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
    printf "%s\n" "${COMPREPLY[@]}" | sed "/^$/d" | LC_ALL=C sort' _ "$mode" "$completion" "$@"
}
expect() {
  local mode=$1 expected=$2 got
  shift 2
  got=$(cd "$folder" && offers "$mode" "$@")
  [ "$got" = "$(printf '%s' "$expected" | sed '/^$/d' | LC_ALL=C sort)" ] ||
    fail "completion ($mode) of '$*': expected [$(tr '\n' ' ' <<<"$expected")], got [$(tr '\n' ' ' <<<"$got")]"
}
folder=$(mktemp -d) config=$(mktemp -d)
trap 'rm -rf "$folder" "$config"' EXIT
touch "$folder/film.Tvl" "$folder/old.txt"
mkdir -p "$config/tarvelo"
printf '%s\r\n' '; my limits' '[Other]' 'far=1MB' '[ sizes ]' 'mail=25MB' ' chat-2 = 8 MB' \
  '$(touch pwned)=1MB' '`touch pwned`=1MB' '9lives=1MB' '[More]' 'late=1MB' \
  >"$config/tarvelo/sizes.ini"
all_keys=$(sed 's/$/=/' <<<"$keys")
# The long name of each option of --help, "--help" of "-h, --help": what "-" completes to.
all_options=$(sed -n '/^Options:/,/^$/p' <<<"$help" | sed -nE 's/^  (-[a-z], )?(--[a-z-]*).*/\2/p')
[ "$(wc -l <<<"$all_options")" -ge 14 ] || fail "--help lists too few long options: $all_options"
# The options that --help shows with an argument: "  --fit SIZE".
valued=$(sed -n '/^Options:/,/^$/p' <<<"$help" | sed -nE 's/^  (--[a-z-]+) [A-Z].*/\1/p')
[ "$(wc -l <<<"$valued")" -ge 6 ] || fail "--help lists too few options with an argument: $valued"
[ -r /usr/share/bash-completion/bash_completion ] || fail "bash-completion is not installed"
for mode in loaded alone; do
  expect $mode '--save' tarvelo-calc --sa
  expect $mode "$all_options" tarvelo-calc -
  expect $mode $'VideoRate=\nVideoCodec=' tarvelo-calc vid          # any case, its own spelling
  expect $mode 'Performance/Quality=' tarvelo-calc PERF
  expect $mode $'film.Tvl' tarvelo-calc fi                          # no key starts so: files
  expect $mode $'film.Tvl\nold.txt' tarvelo-calc --old --save ''      # after --save: files
  expect $mode $'cd650\ncd700\ncd800\ndvd5\ndvd9\nbd25\nbd50' tarvelo-calc --fit ''   # discs
  expect $mode $'dvd5\ndvd9' tarvelo-calc VideoRate=1 --fit dv
  expect $mode '' tarvelo-calc --fit dvd5 --margin ''               # a size is due
  expect $mode $'44800\n44100\n22050\n11025' tarvelo-calc KiloHertz=   # a group's words
  expect $mode $'22050' tarvelo-calc film.Tvl kilohertz=2
  expect $mode $'High\\ action\\,\\ Lots\\ of\\ color\nHigh\\ detailed\\ 3D\\ animation\nHigh\\ movement\\ 2D\\ animation' \
    tarvelo-calc MovieType=High                                     # quoted for the shell
  expect $mode $'Low\\ action\\,\\ Low\\ movement' tarvelo-calc 'MovieType=Low\ a'
  expect $mode "$all_keys"$'\nfilm.Tvl\nold.txt' tarvelo-calc ''    # keys and files
  expect $mode "$all_keys" tarvelo-calc film.Tvl VideoRate=900 ''   # after a setting: keys only
  expect $mode '128' tarvelo-calc SoundRate=12                      # a box's list
  expect $mode '' tarvelo-calc ActualFileSize=7                     # any text, no list
  # Sizes of one's own follow the discs: names alone, whatever else the file holds.
  XDG_CONFIG_HOME=$config expect $mode $'cd650\ncd700\ncd800\ndvd5\ndvd9\nbd25\nbd50\nmail\nchat-2' \
    tarvelo-calc --fit ''
  XDG_CONFIG_HOME=$config expect $mode 'mail' tarvelo-calc --fit ma
  XDG_CONFIG_HOME=relative expect $mode $'dvd5\ndvd9' tarvelo-calc --fit dv
  # The argument of each option that takes one is stepped over, even a "--": the options go on.
  while read -r option; do
    expect $mode "$all_options" tarvelo-calc "$option" -- -
  done <<<"$valued"
done

[ ! -e "$folder/pwned" ] || fail "the completion ran a command from the sizes file"
if [ "$failures" -eq 0 ]; then echo "docs: all passed"; else echo "docs: $failures failed"; exit 1; fi
