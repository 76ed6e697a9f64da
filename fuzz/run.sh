#!/usr/bin/env bash
# Builds every libFuzzer target fuzz/*_fuzz.cpp with clang (address and undefined-behaviour
# sanitizers) and runs each for a bounded time.
#
#   fuzz/run.sh [SECONDS]     SECONDS per target, 30 when not given
#
# Environment: FUZZ_BUILD, the folder for programs, working corpora and findings (default
# build-fuzz in the repository); CXX_FUZZ, the compiler (default clang++).
# Exit status: 0 when every target ran without a finding, or when no clang with libFuzzer is
# there (said on the output); 1 on a finding (kept in FUZZ_BUILD/findings) or a failed build.
#
# A target names what it needs in comment lines of its source:
#   // fuzz-sources: src/a.cpp src/b.cpp    the project sources it links (paths from the root)
#   // fuzz-seed-command: COMMAND           run from the root with {corpus} replaced by a
#                                           folder whose files become seeds (optional)
#   // fuzz-options: -max_len=4096          further libFuzzer options (optional)
# Its committed seeds, if any, are in fuzz/corpus/NAME/.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
build=${FUZZ_BUILD:-$root/build-fuzz}
cxx=${CXX_FUZZ:-clang++}
flags=(-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -fno-omit-frame-pointer -I"$root/src")

mkdir -p "$build/findings"
probe="$build/probe_fuzz"
if ! command -v "$cxx" >/dev/null 2>&1 ||
   ! printf 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }\n' |
       "$cxx" "${flags[@]}" -x c++ - -o "$probe" >/dev/null 2>&1; then
  echo "fuzz: skipped: no $cxx with libFuzzer (Debian: apt-get install clang)"
  exit 0
fi

field() {  # the value of a "// fuzz-KEY:" line of a source
  sed -n "s|^// fuzz-$1:[[:space:]]*||p" "$2" | head -n 1
}

status=0
for source in "$root"/fuzz/*_fuzz.cpp; do
  name=$(basename "$source" .cpp)
  program="$build/$name"
  read -r -a sources <<<"$(field sources "$source")"
  if ! "$cxx" "${flags[@]}" "$source" "${sources[@]/#/$root/}" -o "$program"; then
    echo "fuzz: $name: build failed"
    status=1
    continue
  fi

  work="$build/corpus/$name"
  seeds="$build/seeds/$name"
  rm -rf "$seeds"
  mkdir -p "$work" "$seeds"
  if [ -d "$root/fuzz/corpus/$name" ]; then
    cp -R "$root/fuzz/corpus/$name/." "$seeds"/
  fi
  command=$(field seed-command "$source")
  if [ -n "$command" ]; then
    (cd "$root" && eval "${command//\{corpus\}/$seeds}") >/dev/null
  fi
  read -r -a options <<<"$(field options "$source")"

  log="$build/$name.log"
  if (cd "$build" && "$program" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$build/findings/$name-" "${options[@]}" "$work" "$seeds") \
        >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units:[[:space:]]*//p' "$log")
    echo "fuzz: $name: ${runs:-?} runs in ${seconds} s, no findings"
  else
    echo "fuzz: $name: FINDING (log $log, inputs in $build/findings)"
    tail -n 40 "$log"
    status=1
  fi
done
exit "$status"
