#!/usr/bin/env python3
"""Runs scripts/check-layers over small planted trees and target graphs."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(__file__), "..", "..", "scripts", "check-layers")


def dot(edges):
    """A graph in the form `cmake --graphviz` writes."""
    names = sorted({n for edge in edges for n in edge})
    ids = {name: f"node{i}" for i, name in enumerate(names)}
    lines = ["digraph \"Tessara\" {"]
    for name in names:
        lines.append(f'    "{ids[name]}" [ label = "{name}", shape = octagon ];')
    for a, b in edges:
        lines.append(f'    "{ids[a]}" -> "{ids[b]}" [ style = dotted ] // {a} -> {b}')
    lines.append("}")
    return "\n".join(lines) + "\n"


CLEAN_EDGES = [
    ("tessara_app", "tessara_platform"),
    ("tessara_network", "tessara_app"),
    ("tessara_database", "tessara_network"),
    ("tessara_sync", "tessara_database"),
    ("tessara_services", "tessara_sync"),
    ("tessara_module_patient", "tessara_services"),
    ("tessara_module_main", "tessara_module_tools"),
    ("Tessara", "tessara_module_main"),
    ("tessara_app", "Qt6::Core"),
]


class CheckLayers(unittest.TestCase):
    def run_check(self, edges, files):
        with tempfile.TemporaryDirectory() as top:
            graph = os.path.join(top, "targets.dot")
            with open(graph, "w") as f:
                f.write(dot(edges))
            src = os.path.join(top, "src")
            for rel, text in files.items():
                path = os.path.join(src, rel)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w") as f:
                    f.write(text)
            os.makedirs(src, exist_ok=True)
            result = subprocess.run([sys.executable, SCRIPT, "--graph", graph, "--src", src],
                                    capture_output=True, text=True)
            return result.returncode, result.stdout + result.stderr

    def test_clean_tree_passes(self):
        code, out = self.run_check(CLEAN_EDGES, {
            "sync/Engine.cpp": '#include "database/Store.h"\n#include "network/Call.h"\n',
            "database/Store.h": '#include "network/Call.h"\n',
            "network/Call.h": "#pragma once\n",
            "shell/Root.cpp": '#include "modules/main/MainHost.h"\n',
            "modules/main/MainHost.h": "#pragma once\n",
        })
        self.assertEqual(code, 0, out)

    def test_planted_cycle_fails_naming_it(self):
        code, out = self.run_check(CLEAN_EDGES + [("tessara_database", "tessara_sync")], {})
        self.assertEqual(code, 1, out)
        self.assertIn("cycle between libraries: tessara_database -> tessara_sync -> tessara_database", out)

    def test_cycle_between_modules_fails(self):
        code, out = self.run_check(CLEAN_EDGES + [("tessara_module_tools", "tessara_module_main")], {})
        self.assertEqual(code, 1, out)
        self.assertIn("cycle between libraries: tessara_module_main -> tessara_module_tools -> tessara_module_main",
                      out)

    def test_upward_link_fails_naming_the_edge(self):
        code, out = self.run_check(CLEAN_EDGES + [("tessara_network", "tessara_sync")], {})
        self.assertEqual(code, 1, out)
        self.assertIn("link of a higher layer: tessara_network (network) -> tessara_sync (sync)", out)

    def test_upward_include_fails_naming_file_and_line(self):
        code, out = self.run_check(CLEAN_EDGES, {
            "network/Call.cpp": '#include "network/Call.h"\n#include "sync/Engine.h"\n',
            "network/Call.h": "#pragma once\n",
            "sync/Engine.h": "#pragma once\n",
        })
        self.assertEqual(code, 1, out)
        self.assertIn("include of a higher layer: src/network/Call.cpp:2 (network) -> sync/Engine.h (sync)", out)

    def test_entities_below_the_database_may_not_include_it(self):
        code, out = self.run_check(CLEAN_EDGES, {
            "database/entities/Row.h": '#include "database/Store.h"\n',
            "database/Store.h": "#pragma once\n",
        })
        self.assertEqual(code, 1, out)
        self.assertIn("src/database/entities/Row.h:1 (base) -> database/Store.h (database)", out)

    def test_graph_without_our_libraries_is_an_error(self):
        code, out = self.run_check([("Foo", "Qt6::Core")], {})
        self.assertEqual(code, 2, out)


if __name__ == "__main__":
    unittest.main(verbosity=2)
