#!/usr/bin/env python3
"""Holds docs/architecture.md to the tree it describes.

    check_architecture.py SOURCE_DIR [PAGE]
    check_architecture.py --names-only SOURCE_DIR PAGE


Fails (exit 1, one line a problem) when
- a folder under src/, sim/, cli/ or plugin/ that holds source files has no paragraph of its
  own on the page: a paragraph that starts with the folder in bold backticks, **`src/midi/ui/`**;
- the page names a file in backticks (`src/midi/port_layer.cpp`, `scripts/test`,
  `main_menu_*.cpp`) that is not in the tree;
- the page names a function in backticks (`dispatch()`, `Dispatcher::dispatch`,
  `ProgramStore::applyParameter()`) that no source file declares or defines.
With --names-only (CONTRIBUTING.md) only the files and functions are checked.
Fenced code blocks (commands) and names under a build folder (build/, build-asan/ ...) are
left out: they describe what a build makes, not what the tree holds.
"""

import fnmatch
import os
import re
import sys

SOURCE_ROOTS = ("src", "sim", "cli", "plugin")
SOURCE_ENDINGS = (".cpp", ".cc", ".c", ".h", ".hpp")
# Where functions are looked for: everything a developer reads as this project's code.
CODE_ROOTS = ("src", "sim", "cli", "plugin", "tests", "bench", "cmake")
# File names the page may give without a folder or with one: looked up in the whole tree.
FILE_ENDINGS = SOURCE_ENDINGS + (".cmake", ".md", ".py", ".sh", ".txt", ".json", ".svg",
                                 ".png", ".in", ".ttl")
SKIPPED_DIRS = {".git", ".cache"}
# Names that belong to the language, Qt or the libraries, not to this tree.
FOREIGN = re.compile(r"^(std::|Q[A-Z][a-z]|RtMidi|benchmark::|clap_|lilv_|jack_|dpkg|lintian)")


def is_build_dir(name):
    return name == "build" or name.startswith("build-")


def walk(root):
    for dirpath, dirnames, filenames in os.walk(root):
        rel = os.path.relpath(dirpath, root)
        dirnames[:] = sorted(d for d in dirnames
                             if d not in SKIPPED_DIRS and not (rel == "." and is_build_dir(d)))
        yield rel, filenames


def source_folders(root):
    """Every folder under the source roots that holds a source file, as 'src/midi/ui'."""
    folders = []
    for top in SOURCE_ROOTS:
        base = os.path.join(root, top)
        if not os.path.isdir(base):
            continue
        for rel, files in walk(base):
            if any(f.endswith(SOURCE_ENDINGS) for f in files):
                folders.append(top if rel == "." else f"{top}/{rel}")
    return sorted(folders)


def prose(page_text):
    """The page without its fenced code blocks."""
    return re.sub(r"^```.*?^```", "", page_text, flags=re.S | re.M)


def described_folders(text):
    return {m.group(1).rstrip("/") for m in re.finditer(r"^\*\*`([^`]+)`\*\*", text, re.M)}


def backticked(text):
    return re.findall(r"`([^`\n]+)`", text)


PATH = re.compile(r"^[A-Za-z0-9_.*/+-]+$")


def looks_like_path(name):
    if not PATH.match(name) or "::" in name or name.startswith(("-", ".")):
        return False
    return "/" in name or name.endswith(FILE_ENDINGS)


def all_files(root):
    paths = set()
    for rel, files in walk(root):
        for f in files:
            paths.add(f if rel == "." else f"{rel}/{f}")
        if rel != ".":
            paths.add(rel + "/")
    return paths


def path_exists(name, tree):
    if is_build_dir(name.split("/")[0]):
        return True
    if "/" in name.rstrip("/"):
        if "*" in name:
            return any(fnmatch.fnmatchcase(p, name) for p in tree)
        return name in tree or name.rstrip("/") + "/" in tree
    if name.endswith("/"):
        return any(p == name or p.endswith("/" + name) for p in tree)
    # A bare file name: anywhere in the tree.
    pattern = name if "*" in name else None
    for p in tree:
        base = p.rsplit("/", 1)[-1]
        if (pattern and fnmatch.fnmatchcase(base, pattern)) or base == name:
            return True
    return False


# `name()`, `name(args)`, `Type::name`, `ns::Type::name()`: the last qualifier is the owner.
FUNCTION = re.compile(r"^(?:[A-Za-z_]\w*::)*?(?:([A-Za-z_]\w*)::)?([A-Za-z_]\w*)(\(.*\))?$")


def code_texts(root):
    texts = {}
    for top in CODE_ROOTS:
        base = os.path.join(root, top)
        if not os.path.isdir(base):
            continue
        for rel, files in walk(base):
            for f in files:
                if f.endswith(SOURCE_ENDINGS + (".cmake", ".py")) or f == "CMakeLists.txt":
                    path = os.path.join(base, rel, f)
                    with open(path, encoding="utf-8", errors="replace") as fh:
                        texts[os.path.relpath(path, root)] = fh.read()
    top = os.path.join(root, "CMakeLists.txt")
    if os.path.isfile(top):
        with open(top, encoding="utf-8", errors="replace") as fh:
            texts["CMakeLists.txt"] = fh.read()
    return texts


def function_exists(owner, name, texts):
    if owner is None:
        call = re.compile(r"\b" + re.escape(name) + r"\s*\(")
        return any(call.search(t) for t in texts.values())
    qualified = re.compile(r"\b" + re.escape(owner) + r"::" + re.escape(name) + r"\b")
    if any(qualified.search(t) for t in texts.values()):
        return True
    # Declared in the class, struct, enum or namespace body (inline members, enumerators).
    declares = re.compile(r"\b(?:class|struct|enum\s+class|enum|namespace)\s+" +
                          re.escape(owner) + r"\b")
    member = re.compile(r"\b" + re.escape(name) + r"\b")
    return any(declares.search(t) and member.search(t) for t in texts.values())


def problems(root, page, folders=True):
    with open(page, encoding="utf-8") as fh:
        text = prose(fh.read())
    found = []
    described = described_folders(text)
    for folder in source_folders(root) if folders else []:
        if folder not in described:
            found.append(f"{folder}/ holds sources but has no paragraph "
                         f"(a paragraph starting **`{folder}/`**)")
    tree = all_files(root)
    texts = None
    for name in sorted(set(backticked(text))):
        if looks_like_path(name):
            if not path_exists(name, tree):
                found.append(f"`{name}` is named but is not in the tree")
            continue
        m = FUNCTION.match(name)
        if not m or FOREIGN.match(name):
            continue
        owner, function, call = m.groups()
        if owner is None and call is None:
            continue  # a plain word or type name: not a function
        if texts is None:
            texts = code_texts(root)
        if not function_exists(owner, function, texts):
            found.append(f"`{name}` is named but no source declares or defines it")
    return found


def main(argv):
    args = argv[1:]
    folders = True
    if args[:1] == ["--names-only"]:
        folders = False
        args = args[1:]
    if len(args) not in (1, 2) or (not folders and len(args) != 2):
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    root = os.path.abspath(args[0])
    page = args[1] if len(args) == 2 else os.path.join(root, "docs", "architecture.md")
    if not os.path.isfile(page):
        print(f"{page} does not exist", file=sys.stderr)
        return 1
    found = problems(root, page, folders)
    name = os.path.relpath(page, root)
    for p in found:
        print(f"{name}: {p}")
    if not found:
        print(f"{name}: every file and function it names exists" +
              (", and every source folder has its paragraph" if folders else ""))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
