#!/usr/bin/env python3
"""Checks the include graph of engine/ and game/ between subsystem folders.

Every file's `#include "<layer>/<folder>/..."` lines make edges between folders.
- engine/: fails when the engine includes game/ or app/ (it is the layer below the game), or
  when its folders include each other in a circle. A folder's subfolders (engine/core/object,
  ...) are one library and count as one; --all also lists the circles between the subfolders.
- game/: the game stands in floors. core/ is at the bottom, the battle's pieces (battle, enemy,
  turret, skill, progression, metal, sound) above it, ui/ on top. It fails when game/ includes
  app/, when a folder below ui/ includes ui/, or when a circle of folders takes in core/ or ui/
  (the pieces in the middle may include each other where the game ties them).

usage: scripts/check_include_graph.py [--all] [ROOT]
"""
import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s*"((engine|game|app)/([^"]+))"')


def folder_of(parts):
    """'core/object' for engine/core/object/x.h, 'ui' for engine/ui/x.h."""
    return "/".join(parts[:2]) if len(parts) > 2 else parts[0]


# The layers each layer may include besides itself.
ALLOWED_BELOW = {"engine": set(), "game": {"engine"}}


def edges_of(root, layer):
    """{(from folder, to folder): first 'file -> header' seen} inside `layer`, and faults."""
    edges, faults = {}, []
    for path in sorted((root / layer).rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        parts = path.relative_to(root / layer).parts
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
            if top == layer:
                if target != folder:
                    edges.setdefault((folder, target), where)
            elif top not in ALLOWED_BELOW[layer]:
                faults.append(f"{where}: the {layer} layer includes the {top} layer above it")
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


def check_engine(root, show_all):
    """Faults of engine/, printed; True when there are none."""
    edges, faults = edges_of(root, "engine")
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
    report("engine folders include each other", found, merged)
    if show_all:
        inner = circles({n for edge in edges for n in edge}, edges)
        within = [g for g in inner if len({library_of.get(f, f) for f in g}) == 1]
        report("inside one library", within, edges)
    if faults or found:
        return False
    print(f"engine include graph: {len(nodes)} folders, no circle between them")
    return True


GAME_BOTTOM, GAME_TOP = "core", "ui"


def check_game(root):
    """Faults of game/'s floors, printed; True when there are none."""
    raw, faults = edges_of(root, "game")
    # ui/tutorial is part of the screen: subfolders count as their top folder.
    edges = {}
    for (a, b), where in raw.items():
        fa, fb = a.split("/")[0], b.split("/")[0]
        if fa != fb:
            edges.setdefault((fa, fb), where)
    for (a, b), where in sorted(edges.items()):
        if b == GAME_TOP:
            faults.append(f"{where}: game/{a} includes the screen above it (game/{GAME_TOP})")
    nodes = {n for edge in edges for n in edge}
    found = [g for g in circles(nodes, edges) if GAME_BOTTOM in g or GAME_TOP in g]
    for fault in faults:
        print(fault)
    report("game folders include each other across a floor", found, edges)
    if faults or found:
        return False
    print(f"game include graph: {len(nodes)} folders, {GAME_BOTTOM}/ at the bottom and "
          f"{GAME_TOP}/ on top, no circle through either")
    return True


def main(argv):
    show_all = "--all" in argv
    args = [a for a in argv if a != "--all"]
    root = Path(args[0]) if args else Path(__file__).resolve().parent.parent
    engine_ok = check_engine(root, show_all)
    game_ok = check_game(root)
    return 0 if engine_ok and game_ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
