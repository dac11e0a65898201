# Reads MOLfiles (MOL2 files by their extension .ml2 or .mol2, the first molecule) with RDKit and prints, per file, its atoms (symbol, formal charge, isotope),
# its bonds (first atom, second atom, order) and its canonical SMILES, or "refused". With --places
# first, each atom's line also gives its x, y and z.
import sys
from rdkit import Chem, RDLogger

RDLogger.DisableLog("rdApp.*")
places = len(sys.argv) > 1 and sys.argv[1] == "--places"
for path in sys.argv[2 if places else 1:]:
    print("file", path)
    if path.endswith(".ml2") or path.endswith(".mol2"):
        mol = Chem.MolFromMol2File(path, sanitize=False, removeHs=False)
    else:
        mol = Chem.MolFromMolFile(path, sanitize=False, removeHs=False)
    if mol is None:
        print("refused")
        continue
    for a in mol.GetAtoms():
        if places:
            p = mol.GetConformer().GetAtomPosition(a.GetIdx())
            print("atom", a.GetSymbol(), a.GetFormalCharge(), a.GetIsotope(), p.x, p.y, p.z)
        else:
            print("atom", a.GetSymbol(), a.GetFormalCharge(), a.GetIsotope())
    for b in mol.GetBonds():
        print("bond", b.GetBeginAtomIdx() + 1, b.GetEndAtomIdx() + 1, b.GetBondTypeAsDouble())
    try:
        Chem.SanitizeMol(mol)
        print("smiles", Chem.MolToSmiles(mol))
    except Exception:
        print("smiles unsanitizable")
