# same_records.py <drawing> <drawing>: whether two qvz streams hold the same records, the places
# of the objects apart: exit code 0 when they do (saying by how much the places moved), else a
# message. A pasted drawing lies where the paste put it, its records otherwise as copied.
import struct, sys
a = open(sys.argv[1], "rb").read(); b = open(sys.argv[2], "rb").read()
if len(a) != len(b): sys.exit("the sizes differ: %d and %d" % (len(a), len(b)))
# The stream's clock (after "#!6x", the comment and "/T/") may differ; everything else is the
# same but for the objects' places, each an x and a y in single precision.
clock = a.index(b"/T/") + 3
diffs = [i for i in range(len(a)) if a[i] != b[i] and not clock <= i < clock + 4]
groups = []
for i in diffs:
    if groups and i - groups[-1][0] < 8: groups[-1].append(i)
    else: groups.append([i])
def shifts(g):
    out = []
    for k in range(4):
        s = g[0] - k
        if g[-1] >= s + 8 or s < 0: continue
        ax, ay = struct.unpack("<ff", a[s:s + 8]); bx, by = struct.unpack("<ff", b[s:s + 8])
        out.append((bx - ax, by - ay))
    return out
if not groups: print("the same places"); sys.exit(0)
candidates = shifts(groups[0])
for dx, dy in candidates:
    if all(any(abs(ex - dx) < 1e-3 and abs(ey - dy) < 1e-3 for ex, ey in shifts(g)) for g in groups):
        print("%d places moved by %.3f %.3f" % (len(groups), dx, dy)); sys.exit(0)
sys.exit("the pasted records differ beyond one shift of all places (%d fields differ)" % len(groups))
