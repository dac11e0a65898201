#!/usr/bin/env bash
# Every ctest entry of the build has a time limit: without one, a test whose process never ends
# (a program that waits for ever, a process that holds the test's output) holds the whole run.
#   check_time_limits.sh <build dir>
set -u
cd "$1" || exit 1
list=$(ctest --show-only=json-v1 2>&1) || { echo "ctest cannot list the entries: $list"; exit 1; }
python3 -c '
import json, sys
tests = json.load(sys.stdin)["tests"]
unlimited = [t["name"] for t in tests
             if not any(p["name"] == "TIMEOUT" and float(p["value"]) > 0 for p in t.get("properties", []))]
if not tests:
    print("ctest lists no entries")
    sys.exit(1)
if unlimited:
    print("ctest entries without a time limit: " + ", ".join(unlimited))
    sys.exit(1)
print("every one of the %d ctest entries has a time limit" % len(tests))
' <<<"$list"
