#!/usr/bin/env python3
"""Turns the repeated row and button shapes of a scene file into templates of the scene and
instances of them, each instance giving only its differences. The scene builds exactly as
before (compare tests/tools/scene_tree_dump before and after). A second run finds the shapes
repeated inside the templates the first run made (a buy button in several rows).

A shape is an object with children, or a button, toggle or slider, of at least MIN_LINES
lines (default 40), whose children have distinct names; two objects have the same shape when
their children are named alike and their components are of the same classes, in order.

usage: scripts/make_scene_templates.py SCENE.json [MIN_LINES]   (rewrites the file)"""
import json, sys, copy
from collections import defaultdict, Counter

path = sys.argv[1]
MIN_LINES = int(sys.argv[2]) if len(sys.argv) > 2 else 40
scene = json.load(open(path, encoding="utf-8"))
templates = dict(scene.get("templates", {}))

def lines(o):
    return len(json.dumps(o, indent=2, ensure_ascii=False).splitlines())

def sig(o):
    """The shape: children names and shapes, component types; not the top name or values."""
    return (tuple(c.get("type") for c in o.get("components", [])),
            tuple((ch.get("name"), sig(ch)) for ch in o.get("children", [])))

def names_unique(o):
    names = [c.get("name") for c in o.get("children", [])]
    return len(names) == len(set(names)) and all(names_unique(c) for c in o.get("children", []))

# Every object with its parent list, in file order.
nodes = []
def walk(lst, depth):
    for i, o in enumerate(lst):
        nodes.append((o, lst, i, depth))
        walk(o.get("children", []), depth + 1)
# The shapes inside templates made by an earlier pass count too, their top objects aside.
for t in templates.values():
    walk(t.get("children", []), 1)
walk(scene["objects"], 0)

groups = defaultdict(list)
for o, lst, i, depth in nodes:
    if "template" in o:
        continue
    groups[sig(o)].append((o, lst, i))

def comp_label(o, k):
    t = o["components"][k].get("type")
    same = [c.get("type") for c in o["components"]].count(t)
    if same == 1:
        return t
    return "%s[%d]" % (t, [j for j in range(k + 1) if o["components"][j].get("type") == t].__len__() - 1)

MISSING = object()


def shared(values):
    """The value most of the members have, or MISSING: what only a few share stays with them,
    so that each instance shows what is its own."""
    c = Counter(json.dumps(v, sort_keys=True, ensure_ascii=False) for v in values)
    text, count = c.most_common(1)[0]
    return json.loads(text) if 2 * count > len(values) else MISSING

OBJ_KEYS = ["tag", "layer", "active"]

def make_template(members):
    """A tree with each value the most common of the members; keys only where all have them."""
    first = members[0]
    t = {}
    for key in OBJ_KEYS:
        if all(key in m for m in members):
            v = shared([m[key] for m in members])
            if v is not MISSING:
                t[key] = v
    if all("transform" in m for m in members):
        tr = {}
        for part in ("position", "rotation", "scale"):
            if all(part in m["transform"] for m in members):
                v = shared([m["transform"][part] for m in members])
                if v is not MISSING:
                    tr[part] = v
        if tr:
            t["transform"] = tr
    if first.get("components"):
        comps = []
        for k, c0 in enumerate(first["components"]):
            cs = [m["components"][k] for m in members]
            c = {"type": c0["type"]}
            keys = [key for key in c0 if key != "type" and all(key in x for x in cs)]
            # keep the first member's key order
            for key in keys:
                v = shared([x[key] for x in cs])
                if v is not MISSING:
                    c[key] = v
            comps.append(c)
        t["components"] = comps
    if first.get("children"):
        t["children"] = []
        for k, ch0 in enumerate(first["children"]):
            sub = make_template([m["children"][k] for m in members])
            sub = {"name": ch0["name"], **sub}
            t["children"].append(sub)
    return t

def diff(t, m, prefix, out):
    """Overrides that turn the template tree t into the member m."""
    p = prefix + "/" if prefix else ""
    for key in OBJ_KEYS:
        if key in m and (key not in t or t[key] != m[key]):
            out[p + key] = m[key]
        assert not (key in t and key not in m), (prefix, key)
    mt, tt = m.get("transform", {}), t.get("transform", {})
    for part in ("position", "rotation", "scale"):
        if part in mt and (part not in tt or tt[part] != mt[part]):
            out[p + "transform." + part] = mt[part]
        assert not (part in tt and part not in mt)
    for k, c in enumerate(m.get("components", [])):
        tc = t["components"][k]
        label = comp_label(m, k)
        for key, v in c.items():
            if key == "type":
                continue
            if key not in tc or tc[key] != v:
                out[p + label + "." + key] = v
        for key in tc:
            assert key in c, (prefix, label, key)
    for k, ch in enumerate(m.get("children", [])):
        diff(t["children"][k], ch, p + ch["name"], out)

used_names = set(templates)
# Names a designer reads, by the first object of each shape.
NAMES = {
    "BombRow": "UpgradeRow", "HealRow": "SkillRow", "GiantHammerRow": "RelicRow",
    "TurretCannonCreateRow": "TurretCreateRow", "SkillBombButton": "SkillButton",
    "CreateMetalButton": "IconButton", "RemoveTurretButton": "TextButton",
    "TurretCannonLevels": "TurretKindLevels", "SpawnPoint0": "SpawnPoint",
    "BossButton1": "BossButton", "CoinPack1Button": "CoinPackButton",
    "BgmSlider": "VolumeSlider", "DamageRow0": "DamageRow", "Box": "ToggleBox",
    "BuyButton": "BuyButton", "Mask": "CooldownMask", "BackButton": "ScreenButton",
}
def template_name(members):
    names = [m["name"] for m in members]
    def common_suffix(a, b):
        n = 0
        while n < min(len(a), len(b)) and a[-1 - n] == b[-1 - n]:
            n += 1
        return a[len(a) - n:] if n else ""
    def common_prefix(a, b):
        n = 0
        while n < min(len(a), len(b)) and a[n] == b[n]:
            n += 1
        return a[:n]
    suf, pre = names[0], names[0]
    for n in names[1:]:
        suf, pre = common_suffix(suf, n), common_prefix(pre, n)
    base = pre.rstrip("0123456789") if len(pre) >= len(suf) else suf
    base = base.strip("_- ")
    # A suffix that starts mid-word reads badly: keep from its first capital.
    if base and not base[0].isupper():
        caps = [i for i, ch in enumerate(base) if ch.isupper()]
        base = base[caps[0]:] if caps else base.capitalize()
    if len(base) < 3:
        base = names[0].rstrip("0123456789")
    name, n = base, 2
    while name in used_names:
        name = "%s%d" % (base, n)
        n += 1
    used_names.add(name)
    return name

# Largest shapes first; a shape inside one already turned into a template is gone from view.
converted = set()
def inside_converted(o):
    return id(o) in converted

order = sorted(groups.items(), key=lambda kv: -lines(kv[1][0][0]))
replaced = {}
for s, members in order:
    live = [(o, lst, i) for (o, lst, i) in members if not inside_converted(o)]
    if len(live) < 2 or lines(live[0][0]) < MIN_LINES:
        continue
    objs = [o for o, _, _ in live]
    # Rows and buttons are shapes of several objects; a lone label stays written out.
    is_button = any(c.get("type") in ("Button", "Toggle", "Slider")
                    for c in objs[0].get("components", []))
    if not (objs[0].get("children") or is_button) or not all(names_unique(o) for o in objs):
        continue
    tname = NAMES.get(objs[0]["name"]) or template_name(objs)
    used_names.add(tname)
    t = make_template(objs)
    templates[tname] = {"name": tname, **t}
    for o, lst, i in live:
        ov = {}
        diff(t, o, "", ov)
        inst = {"name": o["name"], "template": tname}
        if ov:
            inst["overrides"] = ov
        replaced[id(o)] = inst
        # everything below o is now part of the template
        stack = [o]
        while stack:
            x = stack.pop()
            converted.add(id(x))
            stack.extend(x.get("children", []))

def rebuild(lst):
    out = []
    for o in lst:
        if id(o) in replaced:
            out.append(replaced[id(o)])
        else:
            o2 = dict(o)
            if "children" in o2:
                o2["children"] = rebuild(o2["children"])
            out.append(o2)
    return out

for name, t in list(templates.items()):
    if "children" in t:
        templates[name] = dict(t, children=rebuild(t["children"]))
new = {"templates": templates, "objects": rebuild(scene["objects"])}
before = lines(scene)
after = lines(new)
with open(path, "w", encoding="utf-8") as f:
    f.write(json.dumps(new, indent=2, ensure_ascii=False) + "\n")
print("%s: %d lines -> %d lines, %d templates" % (path, before, after, len(templates)))
for k, v in templates.items():
    print("  %s: %d lines" % (k, lines(v)))
