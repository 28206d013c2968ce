#!/usr/bin/env python3
"""The source tree's structure, read from the sources themselves.

The layers and the platform's sub-libraries each use only those below them
(LAYERS, SUB_LIBRARIES: the picture in docs/ARCHITECTURE.md, whose paths
must exist). Every #include and every target_link_libraries line is checked
against that. A platform header's kind says who may include it: a plain
name.h is what the game takes, and speaks no toolkit; name_qt.h links a
sub-library to those above it; private/name_p.h is its folder's own, and of
the tests only that folder's reach it. No source file grows past 500 lines
and the build finds no file by a glob: each platform header is listed in
its sub-library's target, which is how the build finds every header to
compile on its own (test structure_headers_alone).

    structure_test.py <source tree>
"""

import pathlib
import re
import sys
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]

# Each layer of the program, and the layers it may use.
LAYERS = {
    "engine": set(),
    "platform": set(),
    "sound": {"platform"},
    "ui": {"engine", "sound", "platform"},
}

# Each sub-library of the platform, and the sub-libraries it may use.
SUB_LIBRARIES = {
    "base": set(),
    "resource": {"base"},
    "graphics": {"base"},
    "window": {"graphics", "resource", "base"},
    "components": {"window", "graphics", "resource", "base"},
    "audio": {"resource", "base"},
}

# What the game's layers may take from the platform: its plain headers,
# platform/<sub-library>/<name>.h. Those include nothing of the toolkit, of
# SDL or of the window system, and no header of the other two kinds.
GAME = ("engine", "sound", "ui")
TOOLKIT = re.compile(r'^\s*#\s*include\s+<(Q|SDL|xcb/|wayland|glib)', re.MULTILINE)
LONGEST_SOURCE = 500
SOURCE_SUFFIXES = {".cpp", ".h"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def sources(*folders):
    for folder in folders:
        for path in sorted((ROOT / folder).rglob("*")):
            if path.suffix in SOURCE_SUFFIXES and path.is_file():
                yield path


def includes(path):
    return INCLUDE.findall(path.read_text(encoding="utf-8"))


def relative(path):
    return path.relative_to(ROOT).as_posix()


def sub_library_of(path):
    """The platform sub-library a source or header belongs to, or None."""
    parts = pathlib.PurePosixPath(path).parts
    if len(parts) >= 3 and parts[0] == "platform":
        return parts[1]
    return None


def header_kind(path):
    """'plain', 'qt' or 'private' for a header of the platform, else None."""
    parts = pathlib.PurePosixPath(path).parts
    if len(parts) == 4 and parts[2] == "private" and parts[3].endswith("_p.h"):
        return "private"
    if len(parts) == 3 and parts[2].endswith("_qt.h"):
        return "qt"
    if len(parts) == 3 and parts[2].endswith(".h") and not parts[2].endswith("_p.h"):
        return "plain"
    return None


def tests_folder_of(path):
    """The sub-library whose tests a file under tests/platform/ is."""
    parts = pathlib.PurePosixPath(path).parts
    if len(parts) >= 4 and parts[:2] == ("tests", "platform"):
        return parts[2]
    return None


def reachable(graph, start):
    seen, todo = set(), list(graph[start])
    while todo:
        node = todo.pop()
        if node not in seen:
            seen.add(node)
            todo.extend(graph[node])
    return seen


class Graphs(unittest.TestCase):
    def test_layers_and_sub_libraries_have_no_cycle(self):
        for graph in (LAYERS, SUB_LIBRARIES):
            for node in graph:
                self.assertNotIn(node, reachable(graph, node), f"{node} reaches itself")

    def test_every_platform_folder_is_a_known_sub_library(self):
        folders = {p.name for p in (ROOT / "platform").iterdir() if p.is_dir()}
        self.assertEqual(folders, set(SUB_LIBRARIES))


class Includes(unittest.TestCase):
    def test_layers_include_only_what_is_below_them(self):
        faults = []
        for layer, allowed in LAYERS.items():
            for path in sources(layer):
                for name in includes(path):
                    top = name.split("/")[0]
                    if top in LAYERS and top != layer and top not in allowed:
                        faults.append(f"{relative(path)}: {name}")
        self.assertEqual(faults, [])

    def test_sub_libraries_include_only_what_is_below_them(self):
        faults = []
        for sub, allowed in SUB_LIBRARIES.items():
            for path in sources(f"platform/{sub}"):
                for name in includes(path):
                    used = sub_library_of(name)
                    if used is not None and used != sub and used not in allowed:
                        faults.append(f"{relative(path)}: {name}")
        self.assertEqual(faults, [])

    def test_every_platform_header_is_of_a_kind(self):
        strays = [relative(p) for p in (ROOT / "platform").rglob("*.h")
                  if header_kind(relative(p)) is None]
        self.assertEqual(strays, [])

    def test_private_headers_are_reached_only_from_their_own_folder(self):
        # Private headers are found through their folder's include path, by
        # name alone; a path into a private/ folder goes round that. Of the
        # tests, a folder's own (tests/platform/<folder>) reach its private
        # headers; the others go through its interface.
        faults = []
        private = {p.name: sub_library_of(relative(p))
                   for p in (ROOT / "platform").glob("*/private/*_p.h")}
        for path in sources("engine", "platform", "sound", "ui", "tests", "bench"):
            where = sub_library_of(relative(path)) or tests_folder_of(relative(path))
            in_tests = relative(path).startswith("tests/")
            for name in includes(path):
                if "/private/" in name:
                    faults.append(f"{relative(path)}: {name} (by path)")
                elif name in private and (where is not None or in_tests) \
                        and where != private[name]:
                    faults.append(f"{relative(path)}: {name} (of {private[name]})")
                elif name.endswith("_p.h") and "/" not in name and name not in private:
                    faults.append(f"{relative(path)}: {name} (no such private header)")
        self.assertEqual(faults, [])

    def test_the_game_takes_only_plain_headers_of_the_platform(self):
        faults = [f"{relative(path)}: {name}"
                  for path in sources(*GAME)
                  for name in includes(path)
                  if name.endswith("_p.h") or (name.startswith("platform/")
                                               and header_kind(name) != "plain")]
        self.assertEqual(faults, [])

    def test_plain_headers_speak_no_toolkit(self):
        faults = []
        for path in sources("platform"):
            if header_kind(relative(path)) != "plain":
                continue
            text = path.read_text(encoding="utf-8")
            faults += [f"{relative(path)}: <{m.group(1)}...>" for m in TOOLKIT.finditer(text)]
            faults += [f"{relative(path)}: {name}" for name in includes(path)
                       if name.endswith("_p.h") or name.endswith("_qt.h")]
        self.assertEqual(faults, [])

    def test_toolkit_facing_headers_live_in_the_platform(self):
        strays = [relative(p) for p in sources("engine", "sound", "ui")
                  if p.name.endswith("_qt.h")]
        self.assertEqual(strays, [])


class Build(unittest.TestCase):
    LINK = re.compile(r"target_link_libraries\(\s*(q4_\w+)\s+([^)]*)\)", re.DOTALL)
    ANY_LINK = re.compile(r"target_link_libraries\(\s*(\w+)\s+([^)]*)\)", re.DOTALL)

    def test_sub_library_targets_link_only_what_is_below_them(self):
        faults = []
        for sub, allowed in SUB_LIBRARIES.items():
            text = (ROOT / "platform" / sub / "CMakeLists.txt").read_text(encoding="utf-8")
            for target, arguments in self.LINK.findall(text):
                if target != f"q4_{sub}":
                    continue
                for linked in re.findall(r"\bq4_(\w+)", arguments):
                    if linked in SUB_LIBRARIES and linked != sub and linked not in allowed:
                        faults.append(f"q4_{sub} -> q4_{linked}")
                    if linked.endswith("_private"):
                        faults.append(f"q4_{sub} -> q4_{linked}")
        self.assertEqual(faults, [])

    def test_only_a_folders_own_tests_link_its_private_target(self):
        faults = []
        for lists in sorted((ROOT / "tests").rglob("CMakeLists.txt")):
            where = tests_folder_of(relative(lists))
            for target, arguments in self.ANY_LINK.findall(lists.read_text(encoding="utf-8")):
                for sub in re.findall(r"\bq4_(\w+)_private\b", arguments):
                    if sub != where:
                        faults.append(f"{relative(lists)}: {target} -> q4_{sub}_private")
        self.assertEqual(faults, [])

    def test_every_platform_header_is_in_its_sub_librarys_target(self):
        faults = []
        for sub in SUB_LIBRARIES:
            folder = ROOT / "platform" / sub
            text = re.sub(r"#.*", "", (folder / "CMakeLists.txt").read_text(encoding="utf-8"))
            target = re.search(rf"add_library\(\s*q4_{sub}\s+([^)]*)\)", text)
            listed = set(target.group(1).split()) if target else set()
            faults += [relative(header) for header in sorted(folder.rglob("*.h"))
                       if header.relative_to(folder).as_posix() not in listed]
        self.assertEqual(faults, [])

    def test_no_glob_finds_the_build_its_files(self):
        lists = [p for p in ROOT.rglob("*")
                 if p.is_file() and (p.name == "CMakeLists.txt" or p.suffix == ".cmake")
                 and not relative(p).startswith("build")]
        self.assertTrue(lists)
        globbing = [relative(p) for p in lists if "file(GLOB" in p.read_text(encoding="utf-8")]
        self.assertEqual(globbing, [])


class Documents(unittest.TestCase):
    # A path in backquotes: from the tree's root, from platform/ (a
    # sub-library's folder first), or a bare file name.
    PATH = re.compile(r"`([\w./-]+/[\w./-]*|[\w-]+\.(?:cpp|h|form|md))`")

    def exists(self, path):
        if (ROOT / path).exists() or (ROOT / "platform" / path).exists():
            return True
        return "/" not in path and any(ROOT.glob(f"[!b]*/**/{path}"))

    def test_the_architecture_names_only_files_that_exist(self):
        text = (ROOT / "docs" / "ARCHITECTURE.md").read_text(encoding="utf-8")
        named = set(self.PATH.findall(text))
        self.assertGreater(len(named), 20)
        missing = sorted(path for path in named if not self.exists(path))
        self.assertEqual(missing, [])

    def test_the_architecture_draws_every_sub_library(self):
        text = (ROOT / "docs" / "ARCHITECTURE.md").read_text(encoding="utf-8")
        for sub in SUB_LIBRARIES:
            self.assertIn(f"q4_{sub}", text)


class Sizes(unittest.TestCase):
    def test_no_source_file_is_over_the_limit(self):
        long = []
        scripts = (p for folder in ("resources", "tests", "tools", "bench")
                   for p in sorted((ROOT / folder).rglob("*.py")))
        for path in [*sources("engine", "platform", "sound", "ui", "tests", "bench"), *scripts]:
            lines = path.read_text(encoding="utf-8").count("\n")
            if lines > LONGEST_SOURCE:
                long.append(f"{relative(path)}: {lines} lines")
        self.assertEqual(long, [])


if __name__ == "__main__":
    if len(sys.argv) > 1:
        ROOT = pathlib.Path(sys.argv.pop(1)).resolve()
    unittest.main()
