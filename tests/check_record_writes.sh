#!/usr/bin/env bash
# Every write of a drawing record goes through a RecordsChange: Rec(n) gives a record to read
# only, and RecordsChange::Alter hands out the record that the change kept, so the compiler refuses
# a write through Rec(n), through a reference or pointer bound to it, or through a record handed on
# to any function, container or pointer. Outside a change, a record is written only by taking it
# through RecWrite(n), by the buffer's block (ObjectBuffer.Records), by a cast that drops the const
# of a record (const_cast, reinterpret_cast, static_cast or C's) or through a change that keeps
# nothing (one made without a kind, whose Alter hands out the record itself); the flags word,
# RecFlags(n), holds no place or size and is free to write. Such writes stand only in the functions
# that tests/record_writes.txt names, each with its number of them and the reason why no change is
# needed there (records built past the count, the readers, the buffer's own rearranging, scratch
# numbers, the helpers that write records by their numbers for callers that took them first). A
# function not named there, or one with more such writes than it names, fails the check with its
# lines: take the record through Alter instead, or, where no change can apply, name the function in
# the list with its reason. A call of a helper that writes records by their numbers (the list marks
# those by-number) counts as a write in its caller, which names it with its reason. (A record bound
# as one to read and then cast by a C cast of its name is not seen: only casts to a record type or
# of Rec(...) itself are.)
#   tests/check_record_writes.sh [checkout]
set -u
top=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$top" || exit 2
python3 - "$top" "${2:-}" <<'EOF'
import os, re, sys

top = sys.argv[1]
WRITABLE = re.compile(r"\bRecWrite\s*\(")
# The buffer's block used otherwise than tested for null or set (indexed, offset, bound to a
# pointer, handed to a call).
BLOCK = re.compile(r"\bObjectBuffer\s*\.\s*Records\b")
# A cast: const_cast, reinterpret_cast or static_cast, or one of C's.
CAST = re.compile(r"\bconst_cast\s*<(?P<type>[^>]*)>\s*\(")
OTHER_CAST = re.compile(r"(?:\b(?:reinterpret_cast|static_cast)\s*<(?P<named>[^>]*)>\s*\(|"
                        r"\(\s*(?P<c>[A-Za-z_][\w:]*(?:\s+[A-Za-z_][\w:]*)*\s*[*&]+)\s*\))\s*(?P<operand>&?\s*\w*\s*\(?)")
RECORD_TYPE = re.compile(r"\b(?:ObjectRecord|\w+Body)\b")


def block_uses(body):
    """The uses of the buffer's block that are no null test and no setting of the pointer."""
    for m in BLOCK.finditer(body):
        before, after = body[:m.start()].rstrip(), body[m.end():].lstrip()
        if before.endswith("!") or re.match(r"(?:&&|\|\||\?|=(?!=))", after):
            continue
        if re.search(r"(?:\bif\s*\(|&&|\|\|)$", before) and after.startswith(")"):
            continue
        yield m.start()


def casts_to_writable(body):
    """Casts that give a writable record: to a record type that is not const, or of Rec(...) to a
    pointer or reference that is not const."""
    for m in OTHER_CAST.finditer(body):
        target = m.group("named") if m.group("named") is not None else m.group("c")
        if re.search(r"\bconst\b", target) or not re.search(r"[*&]", target):
            continue
        if RECORD_TYPE.search(target) or re.match(r"&?\s*Rec\s*\(", m.group("operand")):
            yield m.start()
# A change made without a kind, which keeps nothing.
UNKEPT = re.compile(r"\bRecordsChange\s*(?:\w+\s*)?(?:;|\{\s*\}|\(\s*\))")

def stripped(text):
    """The text with comments, strings and characters blanked (lengths and lines kept)."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i)); i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j])); i = j
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(c + " " * (j - i - 1) + (c if j < n else "")); i = j + 1
        else:
            out.append(c); i += 1
    return "".join(out)

def functions(text):
    """(start, end, name) of every function body at namespace or class scope."""
    found, stack, last = [], [], 0
    for m in re.finditer(r"[{};]", text):
        c, at = m.group(), m.start()
        if c == "{":
            head = text[last:at]
            scope = all(kind == "scope" for kind, _, _ in stack)
            if not scope:
                stack.append(("inner", at, None))
            elif re.search(r"\b(namespace|class|struct|union|enum)\b|extern\s*\"", head) and "(" not in head:
                stack.append(("scope", at, None))
            elif "(" in head and "=" not in head.split("(")[0]:
                name = re.findall(r"([\w:~]+)\s*\(", head)
                stack.append(("function", at, name[0] if name else "?"))
            else:
                stack.append(("inner" if ")" in head else "scope", at, None))
        elif c == "}":
            if stack:
                kind, start, name = stack.pop()
                if kind == "function":
                    found.append((start, at, name))
        last = at + 1
    return found

def split_args(text, at):
    """The arguments of the call whose '(' is at text[at], as (offset, text) pairs."""
    args, depth, begin = [], 0, at + 1
    for i in range(at, len(text)):
        c = text[i]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
            if depth == 0:
                args.append((begin, text[begin:i]))
                return args
        elif c == "," and depth == 1:
            args.append((begin, text[begin:i]))
            begin = i + 1
    return args

sources = []
for folder in ("core", "model", "render", "files", "canvas", "shell"):
    for root, _, files in os.walk(os.path.join(top, folder)):
        for f in sorted(files):
            if f.endswith((".cpp", ".h")):
                path = os.path.join(root, f)
                sources.append((os.path.relpath(path, top), stripped(open(path, encoding="latin-1").read())))

# The helpers that write records by their numbers (named in tests/record_writes.txt with the mark
# by-number): a call of one writes the records it is handed, so it counts as a write in its caller
# too, which names it with its reason (it took those records first, or runs under a Whole change).
list_path = os.path.join(top, "tests", "record_writes.txt")
helpers = set()
for raw in open(list_path, encoding="utf-8"):
    line = raw.split("#", 1)[0].split()
    if len(line) == 4 and line[3] == "by-number":
        helpers.add(line[1].split("::")[-1])
HELPER_CALL = re.compile(r"(?<![\w.>:])(" + "|".join(sorted(helpers)) + r")\s*\(") if helpers else None

counted = {}
lines_of = {}
for rel, text in sources:
    for start, end, name in functions(text):
        body = text[start:end]
        hits = [m.start() for m in WRITABLE.finditer(body)]
        hits += list(block_uses(body))
        hits += list(casts_to_writable(body))
        hits += [m.start() for m in UNKEPT.finditer(body)]
        for m in CAST.finditer(body):
            args = split_args(body, m.end() - 1)
            if re.search(r"\b(?:Rec|ObjectRecord|Records|\w+Body)\b", m.group("type") + (args[0][1] if args else "")):
                hits.append(m.start())
        for m in HELPER_CALL.finditer(body) if HELPER_CALL else ():
            hits.append(m.start())
        if not hits:
            continue
        key = (rel, name)
        counted[key] = counted.get(key, 0) + len(hits)
        for h in sorted(set(hits)):
            line = text.count("\n", 0, start + h) + 1
            lines_of.setdefault(key, []).append(line)

listed = {}
for raw in open(list_path, encoding="utf-8"):
    line = raw.split("#", 1)[0].split()
    if len(line) in (3, 4):
        listed[(line[0], line[1])] = int(line[2])

fail = False
for key in sorted(counted):
    if counted[key] > listed.get(key, 0):
        fail = True
        rel, name = key
        where = ", ".join(str(n) for n in lines_of[key])
        print(f"{rel}: {name}: {counted[key]} write(s) of a record outside a RecordsChange "
              f"(tests/record_writes.txt names {listed.get(key, 0)}): lines {where}")
# A function the list names with more writes than it has (or none) is named too: the list says
# what the code does, so that a write added later to a named function is not taken unseen.
for key in sorted(listed):
    if listed[key] > counted.get(key, 0):
        fail = True
        print(f"{key[0]}: {key[1]}: tests/record_writes.txt names {listed[key]} write(s) of a record "
              f"outside a RecordsChange, the function has {counted.get(key, 0)}: name it with its own number")
if "--list" in sys.argv:
    for key in sorted(counted):
        print(key[0], key[1], counted[key])
sys.exit(1 if fail else 0)
EOF
