#!/usr/bin/python3
# Makes the producers' files of this folder again and counts what both toolkits read of each:
# files that Open Babel (obabel) and RDKit write from three ligands of bench/corpus/ligands, in
# every format of the program each of them writes, and hand-made files of the conventions those
# and other writers use (atom lists, stext, S  SKP, data items without M  END, MOL2 comments and
# headers, docking headers, Ctrl+Z, blank lines between records, CRLF and CR line ends, a last line
# without its end, byte-order marks, coordinates one character wider than their field, HyperChem
# residues and selections, MOL2 substructure and unknown sections, V3000 records among V2000).
#
# Writes the files and index.txt: one line per file with its producer, the import dialog's format
# row, the counts both toolkits read (molecules as connected pieces, atoms, bonds; "-" where the
# toolkit has no reader of the format), and the program's counts that the suite pins. The program's
# columns of a file already listed are kept; the test writes them anew with QV_PRODUCERS_WRITE=1
# (see the index's head). Run with the system's Python, which has RDKit: /usr/bin/python3 make.py
import os
import subprocess
import sys

from rdkit import Chem, RDLogger

RDLogger.DisableLog("rdApp.*")
here = os.path.dirname(os.path.abspath(__file__))
corpus = os.path.join(here, "..", "..", "..", "bench", "corpus", "ligands")
LIGANDS = ["1qpb_pym.sdf", "3dne_ll1.sdf", "1i80_imr.sdf"]
# Import dialog rows, and the Open Babel format of each.
ROWS = {"sdf": (0, "sdf"), "mol": (0, "mol"), "hin": (1, "hin"), "alc": (3, "alc"), "ml2": (5, "mol2"),
        "syb": (4, None), "tst": (6, None)}

files = []   # (name, producer)


def write(name, data, producer):
    if isinstance(data, str):
        data = data.encode("latin-1")
    with open(os.path.join(here, name), "wb") as f:
        f.write(data)
    files.append((name, producer))


def obabel(args, stdin=None):
    r = subprocess.run(["obabel"] + args, input=stdin, capture_output=True)
    return r.stdout


def ligand(name):
    with open(os.path.join(corpus, name), "rb") as f:
        return f.read()


# --- Open Babel's writers, from the three ligands -------------------------------------------
three = b"".join(ligand(n) for n in LIGANDS)
write("obabel_three.sdf", obabel(["-isdf", "-osdf"], three), "obabel")
write("obabel_one.mol", obabel(["-isdf", "-omol", "-l", "1"], ligand(LIGANDS[1])), "obabel")
write("obabel_three.ml2", obabel(["-isdf", "-omol2"], three), "obabel")
write("obabel_three.hin", obabel(["-isdf", "-ohin"], three), "obabel")
write("obabel_one.alc", obabel(["-isdf", "-oalc", "-l", "1"], ligand(LIGANDS[2])), "obabel")
# Open Babel's MOL2 of CCO and CC, one after the other.
write("obabel_cco_cc.ml2", obabel(["-:CCO", "-:CC", "-omol2", "-h", "--gen2d"]).replace(b"\r\n", b"\n"), "obabel")

# --- RDKit's writers -------------------------------------------------------------------------
mols = [Chem.MolFromMolBlock(ligand(n).decode("latin-1").split("$$$$")[0], removeHs=False) for n in LIGANDS]
sd = ""
for m in mols:
    sd += Chem.MolToMolBlock(m) + "$$$$\n"
write("rdkit_three.sdf", sd, "rdkit")
write("rdkit_one.mol", Chem.MolToMolBlock(mols[1]), "rdkit")
write("rdkit_one_v3000.mol", Chem.MolToV3KMolBlock(mols[1]), "rdkit")

# --- Hand-made files -------------------------------------------------------------------------
def atom_line(x, y, z, symbol, tail="  0  0  0  0  0  0  0  0  0  0  0  0"):
    return "%10.4f%10.4f%10.4f %-3s%s\n" % (x, y, z, symbol, tail)


ETHANOL_ATOMS = [(0.0, 0.0, 0.0, "C"), (1.5, 0.0, 0.0, "C"), (2.25, 1.299, 0.0, "O")]
ETHANOL_BONDS = [(1, 2, 1), (2, 3, 1)]


def bond_line(a, b, t):
    return "%3d%3d%3d  0  0  0  0\n" % (a, b, t)


def v2000(name, atoms, bonds, counts_extra="  0  0  0  0  0  0  0  0999 V2000", between="", end="M  END\n"):
    text = name + "\n  handmade\n\n%3d%3d%s\n" % (len(atoms), len(bonds), counts_extra)
    for a in atoms:
        text += atom_line(*a)
    for b in bonds:
        text += bond_line(*b)
    return text + between + end


ethanol = v2000("ethanol", ETHANOL_ATOMS, ETHANOL_BONDS)
BENZENE_ATOMS = [(1.4 * x, 1.4 * y, 0.0, s) for (x, y, s) in
                 [(1, 0, "C"), (0.5, 0.866, "C"), (-0.5, 0.866, "C"), (-1, 0, "C"), (-0.5, -0.866, "C"),
                  (0.5, -0.866, "L")]]
BENZENE_BONDS = [(1, 2, 2), (2, 3, 1), (3, 4, 2), (4, 5, 1), (5, 6, 2), (6, 1, 1)]
# An atom list: the counts line's third field, the old block after the bonds and its M  ALS line.
write("atom_list.mol",
      v2000("atom list", BENZENE_ATOMS, BENZENE_BONDS, "  1  0  0  0  0  0  0  0999 V2000",
            "  6 F    3   6   7  15\nM  ALS   6  3 F C   N   P   \n"), "hand")
# An stext block: the counts line's sixth field and its two lines per entry.
write("stext.mol",
      v2000("stext", ETHANOL_ATOMS, ETHANOL_BONDS, "  0  0  0  1  0  0  0  0999 V2000",
            "    1.0000    2.0000\nsome text\n"), "hand")
# S  SKP and the lines it skips.
write("s_skp.mol", v2000("skip", ETHANOL_ATOMS, ETHANOL_BONDS, between="S  SKP  2\nskipped line\n  1  2  3\n"),
      "hand")
# Data items without M  END (older SD writers), then a record with it.
write("data_without_m_end.sdf",
      v2000("ethanol", ETHANOL_ATOMS, ETHANOL_BONDS, end="") + ">  <NAME>\nethanol\n\n$$$$\n" + ethanol + "$$$$\n",
      "hand")
# A V3000 record between two V2000 records.
V3000 = ("methanol\n  handmade\n\n  0  0  0     0  0            999 V3000\nM  V30 BEGIN CTAB\n"
         "M  V30 COUNTS 2 1 0 0 0\nM  V30 BEGIN ATOM\nM  V30 1 C 0 0 0 0\nM  V30 2 O 1.4 0 0 0\n"
         "M  V30 END ATOM\nM  V30 BEGIN BOND\nM  V30 1 1 1 2\nM  V30 END BOND\nM  V30 END CTAB\nM  END\n")
write("v3000_among_v2000.sdf", ethanol + "$$$$\n" + V3000 + "$$$$\n" + ethanol + "$$$$\n", "hand")
# Line ends and marks.
two_sd = ethanol + "$$$$\n" + ethanol + "$$$$\n"
write("crlf.sdf", two_sd.replace("\n", "\r\n"), "hand")
write("cr.sdf", two_sd.replace("\n", "\r"), "hand")
write("mixed_line_ends.sdf", ethanol.replace("\n", "\r") + "$$$$\r\n" + ethanol + "$$$$\n", "hand")
write("last_line_without_end.sdf", two_sd.rstrip("\n"), "hand")
write("last_line_without_end.mol", ethanol.rstrip("\n"), "hand")
write("byte_order_mark.sdf", b"\xef\xbb\xbf" + two_sd.encode(), "hand")
write("ctrl_z.sdf", two_sd + "\x1a", "hand")
write("blank_lines_between.sdf", ethanol + "$$$$\n\n" + ethanol + "$$$$\n\n", "hand")
# Coordinates one character wider than their ten columns: a z, then an x, of -10,000 or less.
wide_z = ethanol.replace(atom_line(2.25, 1.299, 0.0, "O"), "%10.4f%10.4f%11.4f %-3s%s\n" % (
    2.25, 1.299, -15355.5894, "O", "  0  0  0  0  0  0  0  0  0  0  0  0"))
write("wide_z.mol", wide_z, "hand")
wide_x = ethanol.replace(atom_line(2.25, 1.299, 0.0, "O"), "%11.4f%10.4f%10.4f %-3s%s\n" % (
    -15355.5894, 1.299, 0.0, "O", "  0  0  0  0  0  0  0  0  0  0  0  0"))
write("wide_x.mol", wide_x, "hand")

# MOL2.
def mol2(name, atoms, bonds, header=""):
    text = header + "@<TRIPOS>MOLECULE\n%s\n %d %d 0 0 0\nSMALL\nNO_CHARGES\n\n@<TRIPOS>ATOM\n" % (
        name, len(atoms), len(bonds))
    for i, (x, y, z, s) in enumerate(atoms, 1):
        text += "%7d %-4s %10.4f%10.4f%10.4f %-5s    1  UNL1        0.0000\n" % (i, s, x, y, z, s + ".3")
    text += "@<TRIPOS>BOND\n"
    for i, (a, b, t) in enumerate(bonds, 1):
        text += "%6d%6d%6d%5d\n" % (i, a, b, t)
    return text


eth2 = mol2("ethanol", ETHANOL_ATOMS, ETHANOL_BONDS)
write("mol2_comments.ml2", "# written by hand\n" + eth2 + "# between\n" + eth2 + "# end\n", "hand")
write("mol2_sybyl_headers.ml2",
      mol2("ethanol", ETHANOL_ATOMS, ETHANOL_BONDS, "#\tName: ethanol\n#\tCreating user name: x\n\n") +
      "\n" + mol2("ethanol", ETHANOL_ATOMS, ETHANOL_BONDS, "#\tName: ethanol\n\n"), "hand")
write("mol2_docking_headers.ml2",
      mol2("ethanol", ETHANOL_ATOMS, ETHANOL_BONDS,
           "##########                 Name:                  ethanol\n##########          Grid_Score:          -12.5\n\n") +
      mol2("ethanol", ETHANOL_ATOMS, ETHANOL_BONDS,
           "##########                 Name:                  ethanol\n##########          Grid_Score:          -11.0\n\n"),
      "hand")
write("mol2_ctrl_z.ml2", eth2 + eth2 + eth2 + "\x1a", "hand")
write("mol2_blank_lines.ml2", eth2 + "\n\n" + eth2 + "\n", "hand")
write("mol2_byte_order_marks.ml2", b"\xef\xbb\xbf" + eth2.encode() + b"\xef\xbb\xbf" + eth2.encode(), "hand")
write("mol2_cr.ml2", (eth2 + eth2).replace("\n", "\r"), "hand")
write("mol2_sections.ml2",
      eth2 + "@<TRIPOS>SUBSTRUCTURE\n     1 UNL1        1 RESIDUE           4 A     UNL     1 ROOT\n"
      "@<TRIPOS>UNITY_ATOM_ATTR\n1 1\ncharge 0\n@<TRIPOS>SOMETHING_ELSE\nany line\n" + eth2, "hand")

# HyperChem: residues and selections, and blank lines between molecules.
def hin_mol(n, name, atoms, bonds, residue=False):
    neighbours = {i: [] for i in range(1, len(atoms) + 1)}
    for a, b, t in bonds:
        neighbours[a].append((b, "sdt"[t - 1]))
        neighbours[b].append((a, "sdt"[t - 1]))
    text = 'mol %d "%s"\n' % (n, name)
    if residue:
        text += "res 1 ETH 1 - -\n"
    for i, (x, y, z, s) in enumerate(atoms, 1):
        text += "atom %d - %-2s ** - 0 %.4f %.4f %.4f %d%s\n" % (
            i, s, x, y, z, len(neighbours[i]), "".join(" %d %s" % nb for nb in neighbours[i]))
    if residue:
        text += "endres 1\n"
    return text + "endmol %d\n" % n


write("hin_residues_selections.hin",
      "forcefield mm+\nsys 0 0 1\n" + hin_mol(1, "ethanol", ETHANOL_ATOMS, ETHANOL_BONDS, True) +
      'selection 1 "sel"\nselectatom 1 1\nselectatom 1 2\nendselection 1\n' +
      hin_mol(2, "ethanol", ETHANOL_ATOMS, ETHANOL_BONDS, True), "hand")
write("hin_blank_lines_ctrl_z.hin",
      "; a comment\n\n" + hin_mol(1, "ethanol", ETHANOL_ATOMS, ETHANOL_BONDS) + "\n\n" +
      hin_mol(2, "ethanol", ETHANOL_ATOMS, ETHANOL_BONDS) + "\x1a", "hand")

# Alchemy with blank lines after it and Ctrl+Z.
alc = "    3 ATOMS,    2 BONDS,    0 CHARGES\n"
for i, (x, y, z, s) in enumerate(ETHANOL_ATOMS, 1):
    alc += "%5d %-4s%8.4f %8.4f %8.4f %8.4f\n" % (i, s + "3", x, y, z, 0.0)
for i, (a, b, t) in enumerate(ETHANOL_BONDS, 1):
    alc += "%5d %5d %5d  SINGLE\n" % (i, a, b)
write("alchemy_ctrl_z.alc", alc + "\n\n\x1a", "hand")

# SYBYL MOL (no toolkit reads it): a Ctrl+Z and blank lines after the molecule, and an x one
# character wider than its nine columns.
def sybyl(atoms, bonds, wide_x=None):
    text = "%4d MOL          ethanol\n" % len(atoms)
    for i, (x, y, z, sym) in enumerate(atoms, 1):
        field = "%10.4f" % wide_x if wide_x is not None and i == len(atoms) else "%9.4f" % x
        text += "%4d%4d%s%9.4f%9.4f%s\n" % (i, {"C": 3, "O": 9}[sym], field, y, z, sym)
    text += "%4d MOL\n" % len(bonds)
    for i, (a, b, t) in enumerate(bonds, 1):
        text += "%4d%4d%4d            %d\n" % (i, a, b, t)
    return text


write("sybyl_ctrl_z.syb", sybyl(ETHANOL_ATOMS, ETHANOL_BONDS) + "\n\n\x1a", "hand")
write("sybyl_wide_x.syb", sybyl(ETHANOL_ATOMS, ETHANOL_BONDS, -1535.5894), "hand")
write("ctrl_z.mol", ethanol + "\x1a", "hand")

# TEST descriptions (the program's own kind; no toolkit reads it).
write("test_indented.tst",
      "COMPOUND;\r\n  ATOM 1 0 0 \"C\";\r\n  ATOM 2 36 0 \"C\";\r\n  ATOM 3 54 30 \"O\";\r\n"
      "  BOND 1 2;\r\n  BOND 2 3;\r\n", "hand")
write("test_one_line.tst", "COMPOUND; ATOM 1 0 0 \"C\"; ATOM 2 36 0 \"C\"; ATOM 3 54 30 \"O\"; BOND 1 2; BOND 2 3;\r\n",
      "hand")
write("test_byte_order_mark.tst",
      b"\xef\xbb\xbfTEXT 0 100 \"Ethanol\";\r\nCOMPOUND;\r\nATOM 1 0 0 \"C\";\r\nATOM 2 36 0 \"C\";\r\n"
      b"ATOM 3 54 30 \"O\";\r\nBOND 1 2;\r\nBOND 2 3;\r\n", "hand")


# --- What the toolkits read ------------------------------------------------------------------
def pieces(n, bonds):
    parent = list(range(n))

    def find(i):
        while parent[i] != i:
            parent[i] = parent[parent[i]]
            i = parent[i]
        return i

    for a, b in bonds:
        parent[find(a)] = find(b)
    return len({find(i) for i in range(n)})


def obabel_counts(path, fmt):
    # Per molecule: atoms, bonds and the bonds' atoms, from Open Babel's own report.
    out = subprocess.run(["obabel", "-i" + fmt, path, "-ocml"], capture_output=True).stdout.decode("latin-1")
    total = [0, 0, 0]
    for block in out.split("<molecule")[1:]:
        atoms = block.count("<atom ")
        ids = {}
        for part in block.split("<atom ")[1:]:
            ident = part.split('id="')[1].split('"')[0]
            ids[ident] = len(ids)
        bonds = []
        for part in block.split("<bond ")[1:]:
            refs = part.split('atomRefs2="')[1].split('"')[0].split()
            bonds.append((ids[refs[0]], ids[refs[1]]))
        total[0] += pieces(atoms, bonds)
        total[1] += atoms
        total[2] += len(bonds)
    return total


def rdkit_mol_counts(mols):
    total = [0, 0, 0]
    for m in mols:
        if m is None:
            continue
        total[0] += len(Chem.GetMolFrags(m))
        total[1] += m.GetNumAtoms()
        total[2] += m.GetNumBonds()
    return total


def rdkit_counts(path, ext):
    data = open(path, "rb").read()
    if ext == "sdf":
        return rdkit_mol_counts(list(Chem.ForwardSDMolSupplier(path, sanitize=False, removeHs=False)))
    if ext == "mol":
        return rdkit_mol_counts([Chem.MolFromMolBlock(data.decode("latin-1"), sanitize=False, removeHs=False)])
    if ext == "ml2":
        # RDKit reads one MOL2 molecule at a time: each block from its @<TRIPOS>MOLECULE on.
        text = data.decode("latin-1")
        blocks = ["@<TRIPOS>MOLECULE" + b for b in text.split("@<TRIPOS>MOLECULE")[1:]]
        return rdkit_mol_counts([Chem.MolFromMol2Block(b, sanitize=False, removeHs=False) for b in blocks])
    return None


def counts_text(c):
    return "-" if c is None else "%d/%d/%d" % tuple(c)


HEAD = """\
# The producers' files of this folder, as the program's Importieren reads each of them today.
# Made by make.py (/usr/bin/python3 make.py: the files and both toolkits' columns). The suite's
# ProducersTest imports every file listed, with the dialog's format row, and fails when a
# reader refuses or changes any of them. A change that means to alter what a file brings says so in
# its commit and pins anew with one command:
#   QV_PRODUCERS_WRITE=1 scripts/test.sh -R '^shell$'
# which writes the program's columns of every line (and the mark) from what this build reads.
#
# Columns: file, producer (obabel, rdkit or hand), format row (0 MOLfile/SD, 1 HyperChem,
# 3 Alchemy, 4 SYBYL MOL, 5 MOL2, 6 TEST), what Open Babel and RDKit read (molecules as connected
# pieces / atoms / bonds; "-" no reader of that format), what the program reads (the same
# counts), the messages it gave, a digest of the drawing (atoms, bonds, texts) and the messages,
# and "more" where a toolkit reads more than the program does today ("=" where neither does).
"""

index = os.path.join(here, "index.txt")
pinned = {}
if os.path.exists(index):
    for line in open(index, encoding="latin-1"):
        words = line.split()
        if len(words) >= 9 and not line.startswith("#"):
            pinned[words[0]] = words[5:9]
lines = []
for name, producer in files:
    ext = name.rsplit(".", 1)[1]
    row, fmt = ROWS[ext]
    path = os.path.join(here, name)
    ob = obabel_counts(path, fmt) if fmt else None
    rd = rdkit_counts(path, ext)
    program = pinned.get(name, ["?", "?", "?", "?"])
    lines.append("%-30s %-7s %d %-10s %-10s %-10s %s %s %s" % ((name, producer, row, counts_text(ob), counts_text(rd)) +
                                                             tuple(program)))
with open(index, "w", encoding="latin-1") as f:
    f.write(HEAD)
    for line in lines:
        f.write(line + "\n")
print("%d files written and listed in index.txt; the program's columns are pinned as its head says" % len(files))
