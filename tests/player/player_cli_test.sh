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
echo "player_cli: all good"
