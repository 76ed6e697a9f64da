#!/bin/sh
# scripts/run.sh where SDL2 is missing: it says that the window is not built and how to build
# it, keeps the build's own output in its log, and starts the program. Then the way the README
# gives, once SDL2 is there (configured again), builds the window. The source is the real one,
# linked into a folder of the test's own; SDL2 is made missing by CMake's switch for it.
#
#   run_script_test.sh SOURCE_DIR
set -eu
source_dir=$1
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/source" "$work/table"
for entry in "$source_dir"/* "$source_dir"/.clang-format; do
    case $(basename "$entry") in
        build* | scripts) ;;
        *) ln -s "$entry" "$work/source/" ;;
    esac
done
cp -R "$source_dir/scripts" "$work/source/scripts"
build="$work/source/build/release"
# Configured as run.sh configures it, with SDL2 missing.
cmake -S "$work/source" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKALENDICI_STATIC_PROGRAM=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_SDL2=ON >/dev/null 2>&1 ||
    fail "the first configuration failed"

status=0
(cd "$work/table" && sh "$work/source/scripts/run.sh" '/?') >"$work/out" 2>"$work/err" || status=$?
[ "$status" = 0 ] || fail "run.sh ended with $status: $(cat "$work/err")"
grep -q 'K a l e n d i c i' "$work/out" || fail "no help on the output: $(cat "$work/out")"
grep -q "^SDL2 not found: kalendic-gui, the desktop window, is not built\. .*configure again (cmake $build)" \
    "$work/err" || fail "no notice of the missing SDL2: $(cat "$work/err")"
# The build itself stays in the log.
! grep -q 'Building CXX\|Linking CXX' "$work/err" || fail "the build's output was shown: $(cat "$work/err")"
grep -q 'Linking CXX executable' "$build.log" || fail "the build's output is not in the log"

# Until it is configured again, there is no rule for the window; afterwards it builds.
! cmake --build "$build" --target kalendic-gui >/dev/null 2>&1 || fail "the window built without SDL2"
cmake "$build" -DCMAKE_DISABLE_FIND_PACKAGE_SDL2=OFF >/dev/null 2>&1 || fail "configuring again failed"
cmake --build "$build" -j"$(nproc)" --target kalendic-gui >"$work/gui" 2>&1 ||
    fail "the window did not build: $(tail -n 20 "$work/gui")"
[ -x "$build/src/app/kalendic-gui" ] || fail "no kalendic-gui beside kalendic"
echo "run.sh: the missing SDL2 is shown, the window builds once configured again"
