#!/usr/bin/env python3
"""Holds a manual page to the program it describes: the options each section lists are the
options the program's --help lists (for a program with commands, command by command), the
page names the program's version, and groff reads the page without a warning.

    man_options.py PAGE PROGRAM
"""
import re
import shutil
import subprocess
import sys

OPTION = re.compile(r"(?<![\w-])(--?[A-Za-z][A-Za-z0-9-]*)")
FONT = re.compile(r"\\f[BIRP]|\\f\(..|\\&")


def roff_text(line):
    return FONT.sub("", line.replace("\\-", "-"))


def page_options(page):
    """{section: options}: "" for the page's OPTIONS, a command's name for its COMMANDS part."""
    sections = {}
    heading = subsection = None
    term_next = False
    for line in page.splitlines():
        if line.startswith(".SH"):
            heading = line[3:].strip().strip('"')
            subsection = None
        elif line.startswith(".SS"):
            subsection = line[3:].strip().strip('"').split()[0]
            if heading == "COMMANDS":
                sections.setdefault(subsection, set())
        elif line.startswith(".TP"):
            term_next = True
            continue
        elif term_next:
            key = "" if heading == "OPTIONS" else subsection if heading == "COMMANDS" else None
            if key is not None:
                sections.setdefault(key, set()).update(OPTION.findall(roff_text(line)))
        term_next = False
    return sections


def run(program, *args):
    return subprocess.run([program, *args], capture_output=True, text=True, timeout=60,
                          check=False).stdout


def help_block(text, title):
    block = []
    inside = False
    for line in text.splitlines():
        if line.strip() == title:
            inside = True
        elif inside and not line.strip():
            break
        elif inside:
            block.append(line)
    return block


def help_options(text):
    options = set()
    for line in help_block(text, "Options:"):
        first = line.split()[0] if line.startswith("  -") else ""
        options.update(o for o in first.split(",") if o.startswith("-"))
    return options


def main():
    page_path, program = sys.argv[1], sys.argv[2]
    with open(page_path, encoding="utf-8") as f:
        page = f.read()
    problems = []

    documented = page_options(page)
    help_text = run(program, "--help")
    commands = [line.split()[0] for line in help_block(help_text, "Subcommands:")
                if line.startswith("  ") and not line.startswith("   ")]
    wanted = {"": help_options(help_text)}
    for command in commands:
        # --help after a command is described once, on the page's OPTIONS.
        wanted[command] = help_options(run(program, command, "--help")) - {"-h", "--help"}
    for section in sorted(set(wanted) | set(documented)):
        name = f"command {section}" if section else "OPTIONS"
        if section not in documented:
            problems.append(f"{name}: not on the page")
        elif section not in wanted:
            problems.append(f"{name}: on the page, but the program has no such command")
        else:
            for o in sorted(wanted[section] - documented[section]):
                problems.append(f"{name}: {o} is in --help but not on the page")
            for o in sorted(documented[section] - wanted[section]):
                problems.append(f"{name}: {o} is on the page but not in --help")

    version = run(program, "--version").split()
    title = re.search(r'^\.TH .*"([^"]*)" "[^"]*"\s*$', page, re.M)
    if len(version) < 2 or not title or not title.group(1).endswith(" " + version[1]):
        problems.append(f"the page's title ({title.group(1) if title else 'none'}) does not "
                        f"name the version {' '.join(version[:2])}")

    if shutil.which("groff"):
        warnings = subprocess.run(["groff", "-man", "-ww", "-z", "-Tutf8", page_path],
                                  capture_output=True, text=True, check=False).stderr
        problems += [f"groff: {w}" for w in warnings.splitlines()]

    for p in problems:
        print(f"{page_path}: {p}")
    if problems:
        return 1
    print(f"{page_path}: {sum(len(v) for v in documented.values())} options, as --help lists")
    return 0


if __name__ == "__main__":
    sys.exit(main())
