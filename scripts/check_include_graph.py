#!/usr/bin/env python3
"""Checks the include graph of engine/ between subsystem folders.

Every file's `#include "engine/<folder>/..."` lines make edges between folders. The check
fails when engine/ includes game/ or app/ (the engine is the layer below the game), or when
folders include each other in a circle. A folder's subfolders (engine/core/object, ...) are
one library and count as one; --all also lists the circles between the subfolders.

usage: scripts/check_include_graph.py [--all] [ROOT]
"""
import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s*"((engine|game|app)/([^"]+))"')


def folder_of(parts):
    """'core/object' for engine/core/object/x.h, 'ui' for engine/ui/x.h."""
    return "/".join(parts[:2]) if len(parts) > 2 else parts[0]


def edges_of(root):
    """{(from folder, to folder): first 'file -> header' seen}, and layer faults."""
    edges, faults = {}, []
    for path in sorted((root / "engine").rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        parts = path.relative_to(root / "engine").parts
        if len(parts) < 2:
            continue
        folder = folder_of(parts)
        for line in path.read_text(encoding="utf-8", errors="replace").splitlines():
            m = INCLUDE.match(line)
            if not m:
                continue
            header, top = m.group(1), m.group(2)
            target = folder_of(m.group(3).split("/"))
            where = f"{path.relative_to(root)} -> {header}"
            if top != "engine":
                faults.append(f"{where}: the engine includes the {top} layer above it")
            elif target != folder:
                edges.setdefault((folder, target), where)
    return edges, faults


def circles(nodes, edges):
    """Strongly connected groups of more than one node (Tarjan), each sorted."""
    graph = {n: sorted({b for (a, b) in edges if a == n}) for n in nodes}
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(n):
        index[n] = low[n] = len(index)
        stack.append(n)
        on_stack.add(n)
        for m in graph[n]:
            if m not in index:
                visit(m)
                low[n] = min(low[n], low[m])
            elif m in on_stack:
                low[n] = min(low[n], index[m])
        if low[n] == index[n]:
            group = []
            while True:
                m = stack.pop()
                on_stack.discard(m)
                group.append(m)
                if m == n:
                    break
            if len(group) > 1:
                found.append(sorted(group))

    for n in sorted(nodes):
        if n not in index:
            visit(n)
    return found


def report(title, groups, edges):
    for group in groups:
        print(f"{title}: {' <-> '.join(group)}")
        for (a, b), where in sorted(edges.items()):
            if a in group and b in group:
                print(f"  {a} -> {b}: {where}")


def main(argv):
    show_all = "--all" in argv
    args = [a for a in argv if a != "--all"]
    root = Path(args[0]) if args else Path(__file__).resolve().parent.parent
    edges, faults = edges_of(root)
    library_of = {f: f.split("/")[0] for edge in edges for f in edge}
    merged = {}
    for (a, b), where in edges.items():
        la, lb = library_of.get(a, a), library_of.get(b, b)
        if la != lb:
            merged.setdefault((la, lb), where)
    nodes = {n for edge in merged for n in edge}
    found = circles(nodes, merged)
    for fault in faults:
        print(fault)
    report("folders include each other", found, merged)
    if show_all:
        inner = circles({n for edge in edges for n in edge}, edges)
        within = [g for g in inner if len({library_of.get(f, f) for f in g}) == 1]
        report("inside one library", within, edges)
    if faults or found:
        return 1
    print(f"engine include graph: {len(nodes)} folders, no circle between them")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
