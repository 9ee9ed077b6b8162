#!/usr/bin/env bash
# The benchmarks: builds the release programs, makes its own verse files, and prints one table of
# medians over repeated runs, each figure beside the same work done by a peer in the same run.
# Not part of the test suite: nothing here passes or fails a build.
#
#   bench/run.sh [BUILD_DIR]
#
# BUILD_DIR, a release build of another tree (its build/release), has its programs measured with
# this tree's meters and peers, for a before and after; the PC renderer's and the web pages'
# figures are this tree's.
set -euo pipefail
programs_dir=${1:+$(realpath "$1")}
cd "$(dirname "$0")/.."

say() { echo "bench: $*" >&2; }

# ---- Tools: what the build needs, then hyperfine and GNU time; fortune is a peer where it can
# be had.
scripts/setup.sh
source scripts/packages.sh
# Without root or sudo the tools must be there already; fortune is only a peer.
install_missing bench -- hyperfine time fortune-mod || true
for tool in hyperfine /usr/bin/time; do
  command -v "$tool" >/dev/null || { say "$tool is missing and cannot be installed here"; exit 1; }
done
fortune=$(command -v fortune || { [ -x /usr/games/fortune ] && echo /usr/games/fortune; } || true)

# The machine's load, said beside the table: the wall-clock figures are only as quiet as it.
load_at_start=$(cut -d' ' -f1-3 /proc/loadavg)

# ---- Build: the release preset, with the pseudo-terminal driver.
cmake --preset release -DMIRT_BENCH=ON >/dev/null
cmake --build --preset release >/dev/null
tools=$PWD/build/release
bin=${programs_dir:-$tools}
meter=$tools/bench/pty_meter
built() { [ -x "$bin/$1/$1" ]; }

# ---- Fixtures: a 98-line verse file (CR LF, lines of 9 to 72 characters), a 1 KB one, and a
# 1 GiB one that is the 98 lines followed by a hole.
work=$(mktemp -d)
xvfb_pid=
trap 'rm -rf "$work"; [ -z "$xvfb_pid" ] || kill "$xvfb_pid"' EXIT
mkdir "$work/verse" "$work/small" "$work/big"
awk 'BEGIN {
  n = split("the a of in on over under where when slow quiet green grey river hill stone rain " \
    "wind light dark morning evening sea salt field road window door bread bird birds sky cloud " \
    "clouds winter summer old young small long empty open silver cold warm night day moon sun " \
    "ash apple orchard harbour bell bells lamp smoke frost snow leaf leaves shadow garden wall " \
    "walls and or but still never always again", word, " ")
  seed = 12345
  for (i = 0; i < 98; i++) {
    seed = (seed * 1103515245 + 12345) % 2147483648
    words = 2 + int(seed / 2147483648 * 13)
    line = ""
    for (k = 0; k < words; k++) {
      seed = (seed * 1103515245 + 12345) % 2147483648
      w = word[1 + int(seed / 2147483648 * n)]
      if (length(line) + length(w) + 2 > 72) break
      line = line == "" ? toupper(substr(w, 1, 1)) substr(w, 2) : line " " w
    }
    printf "%s.\r\n", line
  }
}' >"$work/verse/mirt.dta"
awk '{ total += length($0) + 1; if (total > 1024) exit; print }' "$work/verse/mirt.dta" \
  >"$work/small/mirt.dta"
cp "$work/verse/mirt.dta" "$work/big/mirt.dta"
truncate -s 1G "$work/big/mirt.dta"
{ for _ in $(seq 9999); do printf ' '; done; printf '\033'; } >"$work/keys"
printf 'ab\033' >"$work/readme-keys"

# ---- Measuring. Batch runs have no controlling terminal (setsid), so mirtc's clears go nowhere,
# and standard input at its end, which ends a run as Escape does.
median() { sort -g | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# typed_hyper DIR HYPERFINE-OPTIONS... -- COMMANDS...: the same, each command typed into a shell
# on a terminal of its own (script's), which is the command's controlling terminal.
typed_hyper() {
  local dir=$1
  shift
  local line="cd $(printf '%q' "$dir") && stty cols 80 rows 25 && hyperfine"
  while [ "$1" != -- ]; do line+=" $(printf '%q' "$1")"; shift; done
  shift
  line+=" --style none --export-csv $(printf '%q' "$work/times.csv")"
  for command in "$@"; do line+=" $(printf '%q' "$command")"; done
  script -qec "$line >/dev/null" /dev/null </dev/null >/dev/null
  awk -F, 'NR > 1 { print $(NF - 4) }' "$work/times.csv"
}

# hyper DIR HYPERFINE-OPTIONS... -- COMMANDS...: the median seconds of each command, in order.
hyper() {
  local dir=$1
  shift
  local options=()
  while [ "$1" != -- ]; do options+=("$1"); shift; done
  shift
  (cd "$dir" && setsid -w hyperfine "${options[@]}" --style none --export-csv "$work/times.csv" \
    "$@" </dev/null >/dev/null)
  awk -F, 'NR > 1 { print $(NF - 4) }' "$work/times.csv"
}

# meter DIR MODE COUNT NAME COMMAND...: one figure of the pseudo-terminal driver.
meter() {
  local dir=$1 mode=$2 count=$3 name=$4
  shift 4
  (cd "$dir" && "$meter" "$mode" "$count" -- "$@") | awk -v name="$name" '$1 == name { print $2 }'
}

# peak_kb DIR COMMAND...: the median peak resident set, by GNU time, of runs on the terminal.
peak_kb() {
  local dir=$1
  shift
  rm -f "$work/time.txt"
  (cd "$dir" && "$meter" session 9 -- /usr/bin/time -a -o "$work/time.txt" -v "$@" >/dev/null)
  awk '/Maximum resident set size/ { print $NF }' "$work/time.txt" | median
}

rows=()
number() { [[ $1 =~ ^[0-9]+(\.[0-9]+)?$ ]]; }
ratio() { if number "$1" && number "$2"; then awk -v o="$1" -v s="$2" 'BEGIN { printf "%.2f", o / s }'; else echo n/a; fi; }
# verdict OURS PEERS TEST: yes or no by TEST, an awk condition on o (ours) and r (the ratio);
# "-" for a figure without a target.
verdict() {
  if [ -z "$3" ]; then echo -; return; fi
  number "$1" && number "$2" || { echo n/a; return; }
  awk -v o="$1" -v s="$2" "BEGIN { r = o / s; print ($3) ? \"yes\" : \"no\" }"
}
# row FIGURE WHAT PROGRAM OURS PEER PEERS TARGET TEST
row() {
  rows+=("| $1 | $2 | $3 | $4 | $5 | $6 | $(ratio "$4" "$6") | $7 | $(verdict "$4" "$6" "$8") |")
}

ms() { awk -v s="$1" 'BEGIN { printf "%.2f", s * 1000 }'; }
one() { if number "$1"; then awk -v v="$1" 'BEGIN { printf "%.2f", v }'; else echo n/a; fi; }

# 1. One page in batch mode.
say "1: one page in batch mode"
fortune_command=()
[ -n "$fortune" ] && fortune_command=("$fortune")
# In 20 short rounds of 25 runs each, so that a machine getting busier or quieter meets all the
# commands alike; each figure is the median of its rounds' medians.
batch_commands=("$bin/mirtc/mirtc" true "shuf -rn 24 mirt.dta" "${fortune_command[@]}")
for index in "${!batch_commands[@]}"; do : >"$work/batch-$index"; done
for _ in $(seq 20); do
  mapfile -t round < <(hyper "$work/verse" -N --warmup 3 --runs 25 -- "${batch_commands[@]}")
  for index in "${!round[@]}"; do echo "${round[$index]}" >>"$work/batch-$index"; done
done
times=()
for index in "${!batch_commands[@]}"; do times+=("$(median <"$work/batch-$index")"); done
page=$(ms "${times[0]}")
row 1 "one page, batch (ms)" mirtc "$page" "true" "$(ms "${times[1]}")" "<= 1.2x" "r <= 1.2"
row 1 "one page, batch (ms)" mirtc "$page" "shuf -rn 24" "$(ms "${times[2]}")" "<= 1.3x" "r <= 1.3"
if [ -n "$fortune" ]; then
  row 1 "one page, batch (ms)" mirtc "$page" fortune "$(ms "${times[3]}")" "<= 0.5x" "r <= 0.5"
else
  row 1 "one page, batch (ms)" mirtc "$page" fortune "n/a" "<= 0.5x" "r <= 0.5"
fi

# 1. The README's batch example typed in a terminal: the keys "ab" and Escape, three pages into
# a file, with the terminal as the controlling one (the keys come from a file, as the pipe of
# printf would bring them, without the pipeline's second process); the peers write their output
# to a file as well. In short rounds, as above.
say "1: the batch example typed in a terminal"
typed_commands=("$bin/mirtc/mirtc < readme-keys > pages.txt" "shuf -rn 24 mirt.dta > pages.txt"
  "$(type -P true) < readme-keys > pages.txt")
cp "$work/readme-keys" "$work/verse/readme-keys"
for index in "${!typed_commands[@]}"; do : >"$work/typed-$index"; done
for _ in $(seq 20); do
  mapfile -t round < <(typed_hyper "$work/verse" --warmup 3 --runs 25 -- "${typed_commands[@]}")
  for index in "${!round[@]}"; do echo "${round[$index]}" >>"$work/typed-$index"; done
done
times=()
for index in "${!typed_commands[@]}"; do times+=("$(median <"$work/typed-$index")"); done
typed=$(ms "${times[0]}")
row 1 "README batch example, typed in a terminal (ms)" mirtc "$typed" "shuf -rn 24 > file" \
  "$(ms "${times[1]}")" "<= shuf" "r <= 1"
row 1 "README batch example, typed in a terminal (ms)" mirtc "$typed" "true" \
  "$(ms "${times[2]}")" "-" ""

# 2. Pages per second in batch mode: 10,000 keys, against the same 240,000 lines from shuf, both
# written to a file.
say "2: pages per second"
mapfile -t times < <(hyper "$work/verse" --warmup 2 --runs 10 -- \
  "$bin/mirtc/mirtc < $work/keys > pages.txt" "shuf -rn 240000 mirt.dta > lines.txt")
row 2 "pages per second, batch" mirtc "$(awk -v s="${times[0]}" 'BEGIN { printf "%.0f", 10000 / s }')" \
  "shuf -rn 240000" "$(awk -v s="${times[1]}" 'BEGIN { printf "%.0f", 10000 / s }')" "-" ""

# 3. Bytes sent to the terminal per page; the time from the key to the settled page is kept for
# the web pages' figures below.
say "3: bytes per page"
declare -A terminal_page_ms
for program in mirtcolor mirtc mirtcwin winmirt; do
  if built "$program"; then
    figures=$(cd "$work/verse" && "$meter" pages 30 -- "$bin/$program/$program")
    sent=$(awk '$1 == "page_bytes" { print $2 }' <<<"$figures")
    least=$(awk '$1 == "least_bytes" { print $2 }' <<<"$figures")
    terminal_page_ms[$program]=$(one "$(awk '$1 == "page_ms" { print $2 }' <<<"$figures")")
  else
    sent="not built yet" least="n/a" terminal_page_ms[$program]=n/a
  fi
  row 3 "bytes per page, 80x25" "$program" "$sent" "a clear, then the text" "$least" \
    "<= 1.3x" "r <= 1.3"
done

# 3. The PC renderer's own work for one page's frame, for pages in new colours and in none.
say "3: renderer work per frame"
figures=$("$tools/bench/frame_cost")
row 3 "PC renderer, one frame (us)" "mirtcolor pages" \
  "$(one "$(awk '$1 == "colour_frame_us" { print $2 }' <<<"$figures")")" "-" "-" "-" ""
row 3 "PC renderer, one frame (us)" "mirtc pages" \
  "$(one "$(awk '$1 == "plain_frame_us" { print $2 }' <<<"$figures")")" "-" "-" "-" ""

# 4. Escape to the end of the run on a terminal.
say "4: Escape to exit"
peer_escape=$(one "$(meter "$work/verse" session 20 escape_ms bash -c 'printf more?; read -rsn1')")
for program in mirtcolor mirtc mirtcwin winmirt; do
  if built "$program"; then
    took=$(one "$(meter "$work/verse" session 20 escape_ms "$bin/$program/$program")")
  else
    took="not built yet"
  fi
  row 4 "Escape to end of run (ms)" "$program" "$took" "bash read -n1" "$peer_escape" \
    "< 40 ms" "o < 40"
done

# 5. Peak resident memory on a terminal, one page and Escape.
say "5: peak memory"
shuf_kb=$(peak_kb "$work/verse" shuf -rn 24 mirt.dta)
fortune_kb=n/a
[ -n "$fortune" ] && fortune_kb=$(peak_kb "$work/verse" "$fortune")
for program in mirtcolor mirtc mirtcwin winmirt; do
  if built "$program"; then kb=$(peak_kb "$work/verse" "$bin/$program/$program"); else kb="not built yet"; fi
  row 5 "peak resident memory (KiB)" "$program" "$kb" "shuf -rn 24" "$shuf_kb" "<= shuf" "r <= 1"
  row 5 "peak resident memory (KiB)" "$program" "$kb" fortune "$fortune_kb" "<= fortune" "r <= 1"
done

# 6. Start-up with a 1 GiB verse file against a 1 KB one: time to the first page on a terminal.
say "6: start-up with a 1 GiB verse file"
for program in mirtcolor mirtc mirtcwin; do
  if built "$program"; then
    # Turn about, one run each, as the first desktop frames below.
    : >"$work/small-runs"
    : >"$work/big-runs"
    for _ in $(seq 9); do
      meter "$work/small" session 1 first_page_ms "$bin/$program/$program" >>"$work/small-runs"
      meter "$work/big" session 1 first_page_ms "$bin/$program/$program" >>"$work/big-runs"
    done
    small=$(one "$(median <"$work/small-runs")")
    big=$(one "$(median <"$work/big-runs")")
  else
    small=n/a big="not built yet"
  fi
  row 6 "first page, 1 GiB file (ms)" "$program" "$big" "itself with 1 KB" "$small" \
    "same within noise (~100x if read)" "r <= 1.5"
done
cat_time=$(ms "$(hyper "$work/big" -N --warmup 1 --runs 5 -- "cat mirt.dta")")
if built winmirt; then
  big=$(one "$(meter "$work/big" session 3 first_page_ms "$bin/winmirt/winmirt")")
else
  big="not built yet"
fi
row 6 "first page, 1 GiB file (ms)" winmirt "$big" "cat mirt.dta > /dev/null" "$cat_time" \
  "<= 2x" "r <= 2"

# 7. The desktop window on a virtual X server, against a bare SDL2 window of the same size
# drawing through its surface and through SDL's renderer: the whole first page (the last frame
# before the program waits for a key, from the start of the process) and a key's whole page
# (from the wait's return with the key to the last frame before the next), and how many frames
# the window system was handed for each, told by the probe preloaded into each program.
if [ -x "$tools/bench/bare_sdl_window" ] && command -v Xvfb >/dev/null; then
  say "7: the desktop window's pages"
  display=90
  while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
  Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
  window_run() { (cd "$work/verse" && DISPLAY=":$display" "$meter" window 1 -- "$@"); }
  windows=()
  for program in mirtcwin winmirt; do built "$program" && windows+=("$program"); done
  size="640 400"
  if [ ${#windows[@]} -gt 0 ]; then
    size=$(window_run "$bin/${windows[0]}/${windows[0]}" |
      awk '$1 == "window_width" { w = $2 } $1 == "window_height" { h = $2 } END { print w, h }')
  fi
  read -r width height <<<"$size"
  declare -A window_commands=(
    [surface]="$tools/bench/bare_sdl_window surface $width $height"
    [renderer]="$tools/bench/bare_sdl_window renderer $width $height"
  )
  for program in "${windows[@]}"; do window_commands[$program]="$bin/$program/$program"; done
  for name in "${!window_commands[@]}"; do : >"$work/window-$name"; done
  # Turn about, one run each, so that a machine getting busier or quieter meets all alike.
  for _ in $(seq 9); do
    for name in surface renderer "${windows[@]}"; do
      read -ra command <<<"${window_commands[$name]}"
      window_run "${command[@]}" >>"$work/window-$name"
    done
  done
  window_figure() { awk -v name="$2" '$1 == name { print $2 }' "$work/window-$1" | median; }
  for program in mirtcwin winmirt; do
    for figure in first_page_ms key_page_ms first_page_frames key_page_frames; do
      if built "$program"; then
        declare "$figure=$(one "$(window_figure "$program" "$figure")")"
      else
        declare "$figure=not built yet"
      fi
    done
    for peer in surface renderer; do
      row 7 "whole first page, desktop window (ms)" "$program" "$first_page_ms" \
        "bare SDL2 window, $peer" "$(one "$(window_figure "$peer" first_page_ms)")" "<= 1.2x" \
        "r <= 1.2"
    done
    row 7 "frames for the first page" "$program" "$first_page_frames" "bare SDL2 window, surface" \
      "$(one "$(window_figure surface first_page_frames)")" "-" ""
    for peer in surface renderer; do
      row 7 "a key to the whole next page (ms)" "$program" "$key_page_ms" \
        "bare SDL2 window, $peer" "$(one "$(window_figure "$peer" key_page_ms)")" "-" ""
    done
    row 7 "frames for a key's page" "$program" "$key_page_frames" "bare SDL2 window, surface" \
      "$(one "$(window_figure surface key_page_frames)")" "<= 2" "o <= 2"
  done
  kill "$xvfb_pid"
  xvfb_pid=
fi

# 8. The web pages: the bytes a browser fetches for each program's page, gzipped, beside the
# program built for the terminal; in Chromium and Firefox ESR the time from loading the page to
# its first page and from a key to the next page, beside the same program on a terminal.
say "8: the web pages"
cmake --preset web >/dev/null
cmake --build --preset web >/dev/null
web=$(node bench/web.mjs "$PWD/build/web/site" 9 30)
web_figure() { one "$(awk -v name="$1" '$1 == name { print $2 }' <<<"$web")"; }
kib() { if number "$1"; then awk -v b="$1" 'BEGIN { printf "%.1f", b / 1024 }'; else echo n/a; fi; }
row 8 "the whole site, gzipped (KiB)" "all four" "$(kib "$(web_figure site_gzip_bytes)")" "-" "-" \
  "-" ""
for program in mirtcolor mirtc mirtcwin winmirt; do
  if built "$program"; then
    binary=$(kib "$(gzip -9c "$bin/$program/$program" | wc -c)")
    terminal_first=$(one "$(meter "$PWD/examples" session 9 first_page_ms "$bin/$program/$program")")
  else
    binary="not built yet" terminal_first=n/a
  fi
  row 8 "a page's files, gzipped (KiB)" "$program" "$(kib "$(web_figure "${program}_gzip_bytes")")" \
    "its terminal program, gzipped" "$binary" "-" ""
  for browser in chromium firefox; do
    row 8 "load to first page, $browser (ms)" "$program" \
      "$(web_figure "${browser}_${program}_first_page_ms")" "its first page on a terminal" \
      "$terminal_first" "-" ""
    row 8 "key to next page, $browser (ms)" "$program" \
      "$(web_figure "${browser}_${program}_key_page_ms")" "the same key on a terminal" \
      "${terminal_page_ms[$program]}" "-" ""
    row 8 "key to the page in the document, $browser (ms)" "$program" \
      "$(web_figure "${browser}_${program}_key_document_ms")" "the same key on a terminal" \
      "${terminal_page_ms[$program]}" "-" ""
  done
done

# ---- The table.
echo "Machine: $(nproc) CPUs, $(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo)," \
  "Linux $(uname -r); $(date -u +%Y-%m-%d)"
echo "Load average (1, 5, 15 minutes): $load_at_start at the start, $(cut -d' ' -f1-3 /proc/loadavg) at the end"
echo
echo "| # | figure | program | ours | peer | peer's | ratio | target | met |"
echo "|---|---|---|---|---|---|---|---|---|"
printf '%s\n' "${rows[@]}"
