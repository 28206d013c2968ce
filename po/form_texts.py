#!/usr/bin/env python3
"""Writes the texts people read in form descriptions (ui/forms/*.form) as a
gettext template on standard output: every Caption and Hint, which the form
reader translates as it sets them. Each message says where it is shown and
how much room it has; a "// TRANSLATORS:" comment just above the property
(in the description) is added to it."""

import re
import sys

TRANSLATED = ("Caption", "Hint")
OBJECT = re.compile(r"^\s*object\s+(\w+)\s*:\s*(\w+)")
PROPERTY = re.compile(r'^\s*([\w.]+)\s*=\s*(.*?)\s*$')
COMMENT = re.compile(r"^\s*//\s?(.*)$")


def quoted(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def messages(path):
    stack = []  # [name, class, properties]
    notes = []
    for number, line in enumerate(open(path, encoding="utf-8"), 1):
        comment = COMMENT.match(line)
        if comment:
            text = comment.group(1)
            if text.startswith("TRANSLATORS:") or (notes and text):
                notes.append(text)
            continue
        if OBJECT.match(line):
            stack.append([*OBJECT.match(line).groups(), {}])
        elif line.strip() == "end":
            stack.pop()
        elif PROPERTY.match(line) and stack:
            name, value = PROPERTY.match(line).groups()
            stack[-1][2][name] = value
            if name in TRANSLATED and value.startswith('"'):
                text = value[1:-1]
                if text and text != "-":
                    yield number, stack, name, text, notes
        notes = []


def room(stack, name):
    props = stack[-1][2]
    component, cls = stack[-1][0], stack[-1][1]
    form = stack[0][0]
    where = f"{form}, {component} ({cls}), {name}"
    if name == "Hint":
        return where + ": a tooltip."
    if len(stack) == 1:
        return where + ": the window's title."
    if cls == "TMenuItem":
        return where + ": a menu entry; & marks the access key."
    width = props.get("Width")
    if cls == "TStaticText":
        return (where + f": one line from x = {props.get('Left')} in a dialog 474 pixels wide;"
                " it must end before the dialog's right edge.")
    if width:
        return where + f": a button {width} pixels wide; the text must fit inside it."
    return where + "."


def main(paths):
    print('msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n')
    for path in paths:
        for number, stack, name, text, notes in messages(path):
            print(f"#. {room(stack, name)}")
            for note in notes:
                print(f"#. {note}")
            print(f"#: {path}:{number}")
            print(f"msgid {quoted(text)}\nmsgstr \"\"\n")


if __name__ == "__main__":
    main(sys.argv[1:])
