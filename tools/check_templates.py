#!/usr/bin/env python3
"""Validate the 48 label-template blocks of the message catalogue
(src/resources/catalogue.txt, string numbers 72..1559).

Usage:
    check_templates.py [PATH]      check the file (default: ../src/resources/catalogue.txt)
    check_templates.py --selftest  check that the validator rejects known faults

Exit status 0 when the file is valid, 1 otherwise.  Captions longer than the
label they land on are reported as warnings only (template captions are never
cut by the program).
"""
import os
import sys

FIRST = 72
BLOCK = 31
NBLOCKS = 48
LAST = FIRST + BLOCK * NBLOCKS - 1  # 1559
WEBPAGE_PREFIX = "WebPage="

CATEGORIES = [
    "Generic", "Antiques and Scale Models", "Antique and Scale Model Trains",
    "Antique Bottles and Glass", "Antique Cameras", "Antique Fishing Lures",
    "Antique Rods and Reels", "Antique Toy and Die Cast Cars", "Beanie and Plush Toys",
    "Beer Cans and Breweriana", "Books", "Business Inventory",
    "Books, Magazines, and Paper", "Comic Books", "Coins", "Civil War Relics",
    "Dolls and Figurines", "Die Cast Cars", "Velmorro Collectibles",
    "Fruit and Vegetable Crate Labels", "Guns", "Key Chains", "Knifes",
    "Knifes, Swords, and Daggers", "Lighters and Lighter Cases", "Maps and Documents",
    "Magazines", "Olympic Pins", "Patch Badges and Medals", "Pins", "Paper Money",
    "Restaurant and Fast Food Memorabilia", "Rock and Roll Collectibles",
    "Race Fan Collectibles", "Rocks and Gems", "Soda and Fountain Memorabilia",
    "Salt and Pepper Shakers", "Stamps", "Shot Glasses", "Scale Model Airplanes",
    "Scale Model Boats and Ships", "Scale Model Cars", "Sports Memorabilia",
    "Trading Cards", "Treasures", "Wine", "Water Treasures", "Antique Steam Engines",
]

# Captions by template entry 1..28.
FIXED = {
    "Generic": [
        "Item", "SKU/Serial Number", "Purchase Date", "Quantity", "Price (each)",
        "Est. Value (ea)", "Purchased From", "Manufacturer", "Name", "Email",
        "Model/Type", "Address", "Location in Collection", "City", "State", "Zip",
        "Year", "Description", "Height", "Width", "Material", "Design/Style",
        "Primary Color", "Secondary Color", "Features", "Autographed", "Condition",
        "Comments and Missing Parts"],
    "Coins": [
        "Series", "Year", "Date Acquired", "Quantity", "Price (each)",
        "Est. Value (ea)", "Acquired From", "Country of Issue", "Name", "Email",
        "Denomination", "Address", "Location in Collection", "City", "State", "Zip",
        "Quick Note", "Description", "Grade", "Mint Mark", "Design/Style", "Engraver",
        "Metal", "Weight", "Features", "Circulation", "Rarity", "Comments"],
    "Stamps": [
        "Class/Type", "Catalog Number", "Date Acquired", "Quantity", "Price (each)",
        "Est. Value (ea)", "Acquired From", "Country of Issue", "Name", "Email",
        "Year", "Address", "Denomination", "City", "State", "Zip",
        "Location in Collection", "Description", "Issue Date", "Issue Type",
        "Design/Style", "Material", "Stamp Condition", "Gum Condition", "Features",
        "Watermark", "Rarity", "Comments"],
    "Antique Steam Engines": [
        "Manufacturer", "Year Mfg          Model #", "Date Aquired", "Quantity",
        "Price Paid", "Market Value", "Purchased From", "Date", "Name", "Email",
        "Phone", "Address", "Location", "City", "State", "Market Value", "Fax",
        "Boiler Material and Size", "Length", "Dia", "Base Material and Size",
        "Power/Elec, Alcohol, Tabs", "Volts", "Watts",
        "Special Markings, Base, Boiler, Etc.", "Horizontal", "Vertical",
        "Comments and Missing Parts"],
}

# Template entry (1-based) -> label index: entries 13..17 land on 17,13,14,15,16.
ENTRY_TO_LABEL = {e: e for e in range(1, 29)}
ENTRY_TO_LABEL.update({13: 17, 14: 13, 15: 14, 16: 15, 17: 16})

# Longest custom text, indexed by label index 1..28.
MAX_LABEL_LENGTH = [None, 28, 28, 13, 12, 16, 16, 39, 23, 9, 6, 20, 43, 22, 18, 8,
                    11, 23, 50, 15, 17, 25, 27, 16, 14, 50, 16, 15, 50]

# (entry, accepted captions, comparison, required count)
FREQUENCY_RULES = [
    (4, ("Quantity",), "==", 48),
    (10, ("Email",), "==", 48),
    (3, ("Date Acquired",), ">=", 40),
    (5, ("Price (each)",), ">=", 40),
    (6, ("Est. Value (ea)",), ">=", 40),
    (9, ("Name",), ">=", 40),
    (12, ("Address",), ">=", 40),
    (14, ("City",), ">=", 40),
    (15, ("State",), ">=", 40),
    (16, ("Zip",), ">=", 40),
    (17, ("Location in Collection",), "==", 34),
    (28, ("Comments", "Comments and Missing Parts"), "==", 45),
]


def default_path():
    here = os.path.dirname(os.path.abspath(__file__))
    return os.path.join(here, os.pardir, "src", "resources", "catalogue.txt")


def parse(text):
    """Return (list of (number, text), errors)."""
    errors = []
    entries = []
    if not text.endswith("\n"):
        errors.append("file does not end with a line feed")
    if "\r" in text:
        errors.append("file contains CR characters (LF line ends required)")
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    for ln, line in enumerate(lines, 1):
        num, tab, rest = line.partition("\t")
        if not tab or not num.isdigit():
            errors.append("line %d: expected '<number><TAB><text>': %r" % (ln, line))
            continue
        entries.append((int(num), rest))
    return entries, errors


def check_text(text):
    """Return (errors, warnings, counts) for the given file contents."""
    entries, errors = parse(text)
    warnings = []
    counts = {}
    expected_lines = LAST - FIRST + 1
    if len(entries) != expected_lines or errors:
        errors.append("expected %d well-formed lines, found %d" % (expected_lines, len(entries)))
    for i, (num, _) in enumerate(entries):
        if num != FIRST + i:
            errors.append("line %d: number %d, expected %d" % (i + 1, num, FIRST + i))
            break
    if errors:
        return errors, warnings, counts

    strings = [t for _, t in entries]
    blocks = {}  # name -> captions by entry
    for b in range(NBLOCKS):
        base = FIRST + BLOCK * b
        s = strings[BLOCK * b: BLOCK * (b + 1)]
        name = s[0]
        if name != CATEGORIES[b]:
            errors.append("%d: category %r, expected %r" % (base, name, CATEGORIES[b]))
        head = (s[2], s[1]) if b == NBLOCKS - 1 else (s[1], s[2])
        if head[0] != "[Items]":
            errors.append("%d: expected '[Items]' at %d" % (base, base + (2 if b == NBLOCKS - 1 else 1)))
        if not head[1].startswith(WEBPAGE_PREFIX) or len(head[1]) == len(WEBPAGE_PREFIX):
            errors.append("%d: expected 'WebPage=<address>'" % base)
        caps = []
        for e in range(1, 29):
            num = base + 2 + e
            key = "Label%d=" % e
            t = s[2 + e]
            if not t.startswith(key):
                errors.append("%d: expected prefix %r, got %r" % (num, key, t))
                caps.append(None)
                continue
            cap = t[len(key):]
            if cap.strip() == "":
                errors.append("%d: empty caption" % num)
            if "\t" in cap:
                errors.append("%d: caption contains a TAB" % num)
            label = ENTRY_TO_LABEL[e]
            limit = MAX_LABEL_LENGTH[label]
            if len(cap) > limit:
                warnings.append("%d %s entry %d -> Label%d: %r has %d chars, limit %d"
                                % (num, name, e, label, cap, len(cap), limit))
            caps.append(cap)
        if name in blocks:
            errors.append("%d: duplicate category %r" % (base, name))
        blocks[name] = caps

    for name, want in FIXED.items():
        if name in blocks and blocks[name] != want:
            diff = [e + 1 for e in range(28) if blocks[name][e] != want[e]]
            errors.append("block %r differs from the fixed captions at entries %s" % (name, diff))

    generic = FIXED["Generic"]
    seen = {}
    for name, caps in blocks.items():
        if name != "Generic" and caps == generic:
            errors.append("block %r is a copy of Generic" % name)
        key = tuple(caps)
        if key in seen:
            errors.append("blocks %r and %r have identical captions" % (seen[key], name))
        seen.setdefault(key, name)

    for entry, accepted, op, need in FREQUENCY_RULES:
        n = sum(1 for caps in blocks.values() if caps[entry - 1] in accepted)
        counts[(entry, accepted)] = n
        ok = n == need if op == "==" else n >= need
        if not ok:
            errors.append("entry %d %s: %d blocks, required %s %d"
                          % (entry, "/".join(accepted), n, op, need))
    return errors, warnings, counts


def generate_valid():
    """A minimal valid file, used by the self-test as the base for mutations."""
    out = []
    for b, name in enumerate(CATEGORIES):
        if name in FIXED:
            caps = list(FIXED[name])
        else:
            caps = list(FIXED["Generic"])
            caps[2] = "Date Acquired"
            caps[0] = "Item %d" % b
        out.append((name, caps))
    # Entry 17 "Location in Collection" in 34 blocks, entry 28 comments in 45.
    loc_left = 33  # Stamps already has it
    com_drop = 3
    for name, caps in reversed(out):
        if name in FIXED:
            continue
        if loc_left:
            caps[12], caps[16] = "Year", "Location in Collection"
            loc_left -= 1
        if com_drop:
            caps[27] = "Notes"
            com_drop -= 1
    lines = []
    for b, (name, caps) in enumerate(out):
        s = [name, "[Items]", "WebPage=http://example.invalid"]
        if b == NBLOCKS - 1:
            s[1], s[2] = s[2], s[1]
        s += ["Label%d=%s" % (e + 1, c) for e, c in enumerate(caps)]
        lines += ["%d\t%s" % (FIRST + BLOCK * b + i, t) for i, t in enumerate(s)]
    return "\n".join(lines) + "\n"


def _replace_line(text, num, new_text):
    """Replace the text of catalogue line `num` (assumes a well-formed base)."""
    lines = text.split("\n")
    lines[num - FIRST] = "%d\t%s" % (num, new_text)
    return "\n".join(lines)


def selftest():
    base = generate_valid()
    errs, _, _ = check_text(base)
    assert not errs, errs

    def block_entry(name, entry):
        return FIRST + BLOCK * CATEGORIES.index(name) + 2 + entry

    # (description, mutation) -> each must yield at least one error.
    cases = [
        ("line missing", lambda t: t.split("\n", 1)[1]),
        ("CRLF line ends", lambda t: t.replace("\n", "\r\n")),
        ("gap in numbering", lambda t: t.replace("\n100\t", "\n1000\t", 1)),
        ("space instead of TAB", lambda t: t.replace("\n100\t", "\n100 ", 1)),
        ("category renamed", lambda t: _replace_line(t, 754, "Knives")),
        ("header order in last block", lambda t: _replace_line(
            _replace_line(t, 1530, "[Items]"), 1531, "WebPage=http://example.invalid")),
        ("wrong Label prefix", lambda t: _replace_line(t, 80, "Label6=Condition")),
        ("empty caption", lambda t: _replace_line(t, 106, "Label1=")),
        ("Steam Engines spaces collapsed", lambda t: _replace_line(
            t, block_entry("Antique Steam Engines", 2), "Label2=Year Mfg Model #")),
        ("Coins entry 17 changed", lambda t: _replace_line(
            t, block_entry("Coins", 17), "Label17=Location in Collection")),
        ("Email missing", lambda t: _replace_line(
            t, block_entry("Books", 10), "Label10=E-mail")),
        ("Location count off", lambda t: _replace_line(
            t, block_entry("Wine", 17), "Label17=Bin")),
        ("Comments count off", lambda t: _replace_line(
            t, block_entry("Books", 28), "Label28=Notes")),
    ]
    failed = 0
    for desc, mutate in cases:
        errs, _, _ = check_text(mutate(base))
        if not errs:
            print("SELFTEST FAIL: %s not detected" % desc)
            failed += 1
    # A copy of Generic must be rejected even when the counts still hold.
    lines = base.split("\n")
    b = CATEGORIES.index("Books")
    for e in range(28):
        num = FIRST + BLOCK * b + 3 + e
        lines[num - FIRST] = "%d\tLabel%d=%s" % (num, e + 1, FIXED["Generic"][e])
    errs, _, _ = check_text("\n".join(lines))
    if not any("copy of Generic" in x for x in errs):
        print("SELFTEST FAIL: copy of Generic not detected")
        failed += 1
    # Over-long captions are warnings, not errors.
    errs, warns, _ = check_text(_replace_line(
        base, block_entry("Books", 9), "Label9=Seller Name"))
    if errs or not any("Label9" in w for w in warns):
        print("SELFTEST FAIL: over-long caption not reported as warning only")
        failed += 1
    print("selftest: %d cases, %d failed" % (len(cases) + 2, failed))
    return failed == 0


def main(argv):
    if len(argv) > 1 and argv[1] == "--selftest":
        return 0 if selftest() else 1
    path = argv[1] if len(argv) > 1 else default_path()
    with open(path, "rb") as f:
        raw = f.read()
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError as exc:
        print("ERROR: not UTF-8: %s" % exc)
        return 1
    # Only the template entries of the catalogue are checked here.
    def is_template_line(line):
        number = line.split("\t", 1)[0]
        return number.isdigit() and FIRST <= int(number) <= LAST
    text = "".join(l + "\n" for l in text.split("\n") if is_template_line(l))
    errors, warnings, counts = check_text(text)
    for (entry, accepted), n in counts.items():
        print("entry %2d %-37s %2d blocks" % (entry, "/".join(accepted), n))
    for w in warnings:
        print("WARNING: " + w)
    for e in errors:
        print("ERROR: " + e)
    print("%s: %d errors, %d warnings" % (os.path.normpath(path), len(errors), len(warnings)))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
