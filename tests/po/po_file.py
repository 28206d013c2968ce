"""A translation catalogue (.po) as the tests read it, and the languages
po/LINGUAS names. Standard library only."""

import re
from pathlib import Path

STRING = re.compile(r'"((?:[^"\\]|\\.)*)"')


def unescape(text):
    return re.sub(r'\\(.)', lambda m: {"n": "\n", "t": "\t"}.get(m.group(1), m.group(1)), text)


def read_po(text):
    """The entries of a catalogue: dicts of context, id, translation, flags."""
    entries, entry, field = [], None, None
    for line in text.splitlines() + [""]:
        if not line.strip():
            if entry is not None and "msgid" in entry:
                entries.append(entry)
            entry, field = None, None
            continue
        if line.startswith("#~"):
            continue  # obsolete: not shown, not checked
        entry = entry if entry is not None else {"flags": set(), "msgctxt": None}
        if line.startswith("#,"):
            entry["flags"] |= {f.strip() for f in line[2:].split(",")}
        elif line.startswith("#"):
            continue
        else:
            keyword = line.split(" ", 1)[0]
            if keyword in ("msgctxt", "msgid", "msgstr", "msgid_plural") or keyword.startswith("msgstr["):
                field = "msgstr" if keyword.startswith("msgstr[") else keyword
                entry[field] = entry.get(field, "") if keyword.startswith("msgstr[") else ""
            entry[field] += unescape("".join(STRING.findall(line)))
    return entries


def languages(po_dir):
    """The languages po_dir/LINGUAS names, in its order."""
    names = []
    for line in (Path(po_dir) / "LINGUAS").read_text().splitlines():
        names += line.split("#", 1)[0].split()
    return names
