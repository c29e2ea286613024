#!/usr/bin/env bash
# The player as a new user runs it: exit codes and messages for good and bad input.
set -u
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# A good run with a scenario.
cat > "$tmp/ok.scn" <<'SCN'
frames 5
expect-log "Balık yeni kullanıcı"
quit
SCN
"$bin" --headless --data-dir "$tmp/d1" --script "$tmp/ok.scn" > "$tmp/out" 2>&1 || fail "good scenario: $(cat "$tmp/out")"

# A failed expectation: exit 1, naming the line.
printf 'frames 2\nexpect-log "never logged"\n' > "$tmp/bad.scn"
"$bin" --headless --data-dir "$tmp/d2" --script "$tmp/bad.scn" > "$tmp/out" 2>&1
[ $? -eq 1 ] || fail "failed expectation should exit 1"
grep -q "bad.scn:2: expect-log" "$tmp/out" || fail "no line named: $(cat "$tmp/out")"

# An unknown command: exit 2, file and line named, nothing written.
printf 'frames 1\nfly away\n' > "$tmp/unknown.scn"
"$bin" --headless --data-dir "$tmp/d3" --script "$tmp/unknown.scn" > "$tmp/out" 2>&1
[ $? -eq 2 ] || fail "unknown command should exit 2"
grep -q "unknown.scn:2: unknown command \"fly\"" "$tmp/out" || fail "message: $(cat "$tmp/out")"
[ ! -e "$tmp/d3" ] || fail "bad input wrote $tmp/d3"

# A malformed settings file: exit 2 with the line.
printf '{\n "packageId": 3\n}\n' > "$tmp/s.json"
"$bin" --headless --data-dir "$tmp/d4" --settings "$tmp/s.json" > "$tmp/out" 2>&1
[ $? -eq 2 ] || fail "bad settings should exit 2"
grep -q "s.json:2:" "$tmp/out" || fail "settings message: $(cat "$tmp/out")"
[ ! -e "$tmp/d4" ] || fail "bad settings wrote $tmp/d4"

# A missing file: exit 2.
"$bin" --headless --script "$tmp/missing.scn" > "$tmp/out" 2>&1
[ $? -eq 2 ] || fail "missing scenario should exit 2"
# Bad input of every other kind: exit 2 with the place named, nothing written.
# Each case: the expected message, then the arguments.
expect_bad() {
    local says=$1
    shift
    rm -rf "$tmp/d5"
    "$bin" --headless --data-dir "$tmp/d5" "$@" > "$tmp/out" 2>&1
    local status=$?
    [ $status -eq 2 ] || fail "$* should exit 2, not $status: $(cat "$tmp/out")"
    grep -qF -- "$says" "$tmp/out" || fail "$*: no \"$says\" in: $(cat "$tmp/out")"
    [ ! -e "$tmp/d5" ] || fail "$* wrote $tmp/d5"
}
printf 'wait nan\n' > "$tmp/nan.scn"
printf 'frames 1\nwait inf\n' > "$tmp/inf.scn"
printf 'settle soon\n' > "$tmp/settle.scn"
printf 'wait-for log "x" -1\n' > "$tmp/waitfor.scn"
printf '{\n  "reklamsayisi": 2.5\n}\n' > "$tmp/int.json"
expect_bad "--fps takes a number" --fps nan --frames 1
expect_bad "--fps takes a number" --fps inf --frames 1
expect_bad "nan.scn:1: wait takes a number of seconds" --script "$tmp/nan.scn"
expect_bad "inf.scn:2: wait takes a number of seconds" --script "$tmp/inf.scn"
expect_bad "settle.scn:1: settle takes a number of seconds" --script "$tmp/settle.scn"
expect_bad "waitfor.scn:1: wait-for takes a number of seconds" --script "$tmp/waitfor.scn"
expect_bad "--set: \"musicVolume\" takes a number from 0 to 1, not \"nan\"" --set musicVolume=nan
expect_bad "--set: \"adFill\" takes true or false, not \"fasle\"" --set adFill=fasle
expect_bad "int.json:2: \"reklamsayisi\" takes a whole number" --settings "$tmp/int.json"
"$bin" --headless --data-dir "" --frames 1 > "$tmp/out" 2>&1
[ $? -eq 2 ] || fail "--data-dir \"\" should exit 2: $(cat "$tmp/out")"
grep -q "data-dir needs a folder" "$tmp/out" || fail "empty data dir message: $(cat "$tmp/out")"

# A scenario that starts with a UTF-8 byte-order mark runs.
printf '\xef\xbb\xbfframes 2\nexpect-log "Balık yeni kullanıcı"\n' > "$tmp/bom.scn"
"$bin" --headless --data-dir "$tmp/d6" --script "$tmp/bom.scn" > "$tmp/out" 2>&1 ||
    fail "a scenario with a byte-order mark: $(cat "$tmp/out")"

# Cut short by --frames: exit 3, saying so, also when the expectation left would fail.
printf 'frames 30\nexpect-log "never logged"\n' > "$tmp/long.scn"
"$bin" --headless --data-dir "$tmp/d7" --frames 10 --script "$tmp/long.scn" > "$tmp/out" 2>&1
status=$?
[ $status -eq 3 ] || fail "a scenario cut short should exit 3, not $status: $(cat "$tmp/out")"
grep -q "long.scn: the scenario was cut short by --frames 10 at line 1" "$tmp/out" ||
    fail "cut short message: $(cat "$tmp/out")"
# A scenario that ends within its frames still exits 0.
"$bin" --headless --data-dir "$tmp/d8" --frames 50 --script "$tmp/ok.scn" > "$tmp/out" 2>&1 ||
    fail "a scenario within --frames: $(cat "$tmp/out")"
echo "player_cli: all good"
