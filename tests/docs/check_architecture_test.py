#!/usr/bin/env python3
"""The architecture page's checker against small trees: it must see each kind of stale page."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_architecture  # noqa: E402

TREE = {
    "src/midi/dispatcher.h": "class Dispatcher {\npublic:\n    void dispatch(const Bytes& m);\n"
                             "    enum class Kind { Dump };\n};\n",
    "src/midi/dispatcher.cpp": "void Dispatcher::dispatch(const Bytes& m) { route(m); }\n"
                               "static void route(const Bytes&) {}\n",
    "src/midi/ui/monitor_window.cpp": "// a window\n",
    "plugin/core/engine.cpp": "int fetch() { return 0; }\n",
    "scripts/test": "#!/bin/sh\n",
    "docs/manual/receive.md": "# Receive\n",
}

GOOD_PAGE = """# Architecture

**`src/midi/`** owns `Dispatcher::dispatch` and `dispatcher.h`.

**`src/midi/ui/`** holds `src/midi/ui/monitor_window.cpp`.

**`plugin/core/`** answers `fetch()`; see `scripts/test`, `docs/manual/*.md`, `build/tests/x`
and `std::function`.

```sh
build/tests/not_checked_in_a_code_block `missing.cpp`
```
"""

# (what is wrong, the page, extra files in the tree, the words the report must hold)
CASES = [
    ("a folder without a paragraph", GOOD_PAGE, {"sim/new/thing.cpp": ""}, ["sim/new/"]),
    ("a header-only folder without a paragraph", GOOD_PAGE, {"cli/args.h": ""}, ["cli/"]),
    ("a file that is gone", GOOD_PAGE + "\nSee `src/midi/queues.cpp`.\n", {},
     ["src/midi/queues.cpp"]),
    ("a bare file name that is gone", GOOD_PAGE + "\nSee `port_layer.h`.\n", {},
     ["port_layer.h"]),
    ("a pattern that matches nothing", GOOD_PAGE + "\nSee `src/midi/main_menu_*.cpp`.\n", {},
     ["main_menu_*.cpp"]),
    ("a member function that is gone", GOOD_PAGE + "\nThen `Dispatcher::applyQueued()`.\n", {},
     ["Dispatcher::applyQueued()"]),
    ("a member of a class that does not exist", GOOD_PAGE + "\nThen `PortLayer::dispatch`.\n",
     {}, ["PortLayer::dispatch"]),
    ("a free function that is gone", GOOD_PAGE + "\nThen `sendEverything()`.\n", {},
     ["sendEverything()"]),
]


def make_tree(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as fh:
            fh.write(text)


class CheckerTest(unittest.TestCase):
    def check(self, page, extra):
        with tempfile.TemporaryDirectory() as root:
            make_tree(root, {**TREE, **extra, "docs/architecture.md": page})
            # A build folder's sources are never the tree's.
            make_tree(root, {"build/src/generated/moc.cpp": ""})
            return check_architecture.problems(root, os.path.join(root, "docs/architecture.md"))

    def test_a_page_that_matches_its_tree_passes(self):
        self.assertEqual(self.check(GOOD_PAGE, {}), [])

    def test_each_stale_page_is_reported_by_what_is_stale(self):
        for what, page, extra, words in CASES:
            with self.subTest(what):
                found = self.check(page, extra)
                self.assertEqual(len(found), 1, found)
                for w in words:
                    self.assertIn(w, found[0])

    def test_a_guide_is_held_to_its_names_only(self):
        page = "Run `scripts/test`, then `scripts/gone`.\n"
        with tempfile.TemporaryDirectory() as root:
            make_tree(root, {**TREE, "CONTRIBUTING.md": page})
            found = check_architecture.problems(root, os.path.join(root, "CONTRIBUTING.md"),
                                                folders=False)
        self.assertEqual(len(found), 1, found)
        self.assertIn("scripts/gone", found[0])

    def test_members_declared_in_the_class_count(self):
        page = GOOD_PAGE + "\n`Kind::Dump`, `Dispatcher::Kind`, `route()`.\n"
        self.assertEqual(self.check(page, {}), [])


if __name__ == "__main__":
    unittest.main()
