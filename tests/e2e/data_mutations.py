#!/usr/bin/env python3
"""Damaged or absurd scene data, each on a fresh copy of the game's data folder: check-data
names the file and the place, and the game refuses to start with the same words, within
seconds and a bounded amount of memory (no crash, no hang, no runaway allocation). Values the
game really uses at the edges of their ranges still pass.

Every run is held under a memory ceiling (an address-space limit, or the sanitizer's own
limits in a sanitizer build, whose shadow memory needs vast address space), so a regression
that starts to allocate without end fails within it instead of taking the machine.

usage: data_mutations.py SCRAPLINE DATA_DIR [--sanitized]
"""
import json
import os
import resource
import shutil
import subprocess
import sys
import tempfile

SCRAPLINE, DATA = sys.argv[1], sys.argv[2]
SANITIZED = "--sanitized" in sys.argv[3:]
TIMEOUT = 60  # seconds for one run; the runaway cases took minutes or never ended
MAX_RSS_MB = 1500  # the runaway cases took many gigabytes; sanitizer builds need some room
ADDRESS_SPACE_MB = 3072  # the ceiling of a plain build's run


def load(root, rel):
    with open(os.path.join(root, rel), encoding="utf-8") as f:
        return json.load(f)


def save(root, rel, value):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(value, f, indent=2, ensure_ascii=False)


def components(node):
    """Every component of an object tree, depth first."""
    for c in node.get("components", []):
        yield c
    for child in node.get("children", []):
        yield from components(child)


def scene_trees(tree):
    """The object trees of a scene file: its templates' and its objects."""
    yield from tree.get("templates", {}).values()
    yield from tree["objects"]


def first_component(root, rel, kind):
    tree = load(root, rel)
    for c in components(tree):
        if c["type"] == kind:
            return tree, c
    raise AssertionError(f"{rel} has no {kind}")


def set_particle(**fields):
    def mutate(root):
        tree, effect = first_component(root, "templates/BulletPlain.json", "ParticleEffect")
        effect.update(fields)
        save(root, "templates/BulletPlain.json", tree)
    return mutate


def coin_pools_coins(root):
    tree = load(root, "templates/Coin.json")
    tree.setdefault("components", []).append({"type": "EnemyManager", "coin": "Coin"})
    save(root, "templates/Coin.json", tree)


def pools_each_other(root):
    for name, other in (("Coin", "Gem"), ("Gem", "Coin")):
        tree = load(root, f"templates/{name}.json")
        tree.setdefault("components", []).append({"type": "EnemyManager", "gem": other})
        save(root, f"templates/{name}.json", tree)


def deep_nesting(levels):
    def mutate(root):
        # Written as text: the file is deeper than any JSON library here would nest.
        text = '{"name": "Deep", "children": [' + '{"name": "N", "children": [' * levels
        text += '{"name": "Leaf"}' + "]}" * levels + "]}"
        with open(os.path.join(root, "templates/Deep.json"), "w", encoding="utf-8") as f:
            f.write(text)
    return mutate


def main_scene_manager(root):
    tree = load(root, "scenes/MainScene.json")
    for obj in tree["objects"]:
        for c in components(obj):
            if c["type"] == "EnemyManager":
                return tree, c
    raise AssertionError("no EnemyManager in the main scene")


def repeat_enemy_kinds(times):
    def mutate(root):
        tree, manager = main_scene_manager(root)
        manager["enemies"] = manager["enemies"] * times
        save(root, "scenes/MainScene.json", tree)
    return mutate


def pool_chain(levels):
    """Pickups that each pool the next level through coin and gem: 140 copies a level."""
    def mutate(root):
        for level in range(levels):
            below = f"Chain{level + 1}" if level + 1 < levels else "Coin"
            save(root, f"templates/Chain{level}.json",
                 {"name": f"Chain{level}",
                  "components": [{"type": "EnemyManager", "coin": below, "gem": below}]})
        tree, manager = main_scene_manager(root)
        manager["coin"] = "Chain0"
        save(root, "scenes/MainScene.json", tree)
    return mutate


def wide_template(siblings):
    def mutate(root):
        with open(os.path.join(root, "templates/Wide.json"), "w", encoding="utf-8") as f:
            f.write('{"name": "Wide", "children": [' +
                    ",\n".join('{"name": "c%d"}' % i for i in range(siblings)) + "]}")
    return mutate


def many_tags(count):
    def mutate(root):
        project = load(root, "project.json")
        project["tags"] += [f"Tag{i}" for i in range(count)]
        save(root, "project.json", project)
    return mutate


def a_problem_everywhere(root):
    save(root, "templates/Noisy.json",
         {"name": "Noisy", "children": [{"name": "c", "layer": "Sky"}] * 100000})


def templates_folder_loop(root):
    shutil.rmtree(os.path.join(root, "templates"))
    os.symlink("templates", os.path.join(root, "templates"))


def number_beyond_double(root):
    path = os.path.join(root, "templates/Coin.json")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    with open(path, "w", encoding="utf-8") as f:
        f.write(text.replace('"name": "Coin"', '"name": "Coin", "x": 1e400', 1))


def noise_clips(root):
    clips = {f"Noise{i}": {"waveform": "Noise", "duration": 60} for i in range(200)}
    save(root, "sounds/noise.json", {"clips": clips})


def remove_main_scene(root):
    os.remove(os.path.join(root, "scenes/MainScene.json"))


def remove_metal_scene(root):
    os.remove(os.path.join(root, "scenes/MetalCreateScene.json"))


def folder_named_json(root):
    os.mkdir(os.path.join(root, "templates/Folder.json"))


def symlink_loop(root):
    os.symlink("Loop.json", os.path.join(root, "scenes/Loop.json"))


def huge_font(root):
    tree = load(root, "scenes/MainScene.json")
    for obj in scene_trees(tree):
        for c in components(obj):
            if c["type"] == "Text":
                c["fontSize"] = 100000
                save(root, "scenes/MainScene.json", tree)
                return
    raise AssertionError("no Text in the main scene")


def long_cooldown_and_top_price(root):
    tree = load(root, "scenes/MainScene.json")
    found = set()
    for obj in scene_trees(tree):
        for c in components(obj):
            if c["type"] == "TimerButtonHandler":
                c["coolTime"] = 6000 * 3  # five hours
                found.add("timer")
            if c["type"] == "LevelHandler":
                c["maxPrice"] = 1999999999
                found.add("price")
    assert found == {"timer", "price"}, found
    save(root, "scenes/MainScene.json", tree)


def instance_inside_itself(root):
    tree = load(root, "scenes/MainScene.json")
    tree.setdefault("templates", {})["Loop"] = {"name": "Loop", "children": [{"template": "Loop"}]}
    tree["objects"].append({"template": "Loop"})
    save(root, "scenes/MainScene.json", tree)


# (name, mutation, what check-data and the start must say, or None when the data is fine;
# a pair when they say different things)
CASES = [
    ("a burst of two billion particles", set_particle(burstCount=2000000000),
     "templates/BulletPlain.json: children[2].components[0].burstCount: expected a number from "
     "0 to 1000, got 2000000000"),
    ("ten million particles a second", set_particle(rate=1e7), "rate: expected a number from 0 "
     "to 1000, got 10000000"),
    ("a burst of ten million", set_particle(burstCount=10000000), "got 10000000"),
    ("a looping cycle of no time", set_particle(looping=True, duration=0, lifetime=1e30),
     "duration: expected a number from 0.01 to 60, got 0"),
    ("200 noise clips of a minute", noise_clips, "seconds of sound are made when the game starts"),
    ("a coin that pools coins", coin_pools_coins,
     "the template 'Coin' makes copies of itself (Coin -> Coin)"),
    ("two templates that pool each other", pools_each_other, "templates make copies of each other"),
    ("a template holding an instance of itself", instance_inside_itself,
     "the template 'Loop' holds an instance of itself (Loop -> Loop)"),
    ("objects nested 2000 deep", deep_nesting(2000), "nested more than 160 levels deep"),
    ("objects nested 100000 deep", deep_nesting(100000), "nested more than 160 levels deep"),
    ("no main scene", remove_main_scene,
     ("scenes/MainScene.json: missing", "scene MainScene cannot be loaded")),
    # The game starts without the metal screen; its button then only logs that it is missing.
    ("no metal screen", remove_metal_scene, ("scenes/MetalCreateScene.json: missing", None)),
    ("a folder named like a template", folder_named_json,
     "templates/Folder.json: not a regular file"),
    # The game loads scenes by name only: a stray entry among them does not stop it.
    ("a link to itself named like a scene", symlink_loop,
     ("scenes/Loop.json: not a regular file", None)),
    ("a font of 100000", huge_font, "fontSize: expected a number from 1 to 400, got 100000"),
    ("a long cooldown and the top price", long_cooldown_and_top_price, None),
    ("the enemy kinds repeated 3000 times", repeat_enemy_kinds(3000),
     "scenes/MainScene.json: objects[3].components[0].enemies: 10 copies of each of 30000 "
     "entries"),
    ("the enemy kinds repeated 300 times", repeat_enemy_kinds(300), "more than the 200000 allowed"),
    ("three levels of pickups pooling pickups", pool_chain(3),
     "templates/Chain0.json: components[0].coin: 70 copies of 78541 objects"),
    ("two levels of pickups pooling pickups", pool_chain(2), "more than the 200000 allowed"),
    ("800000 siblings in a template", wide_template(800000),
     "templates/Wide.json: making one copy of this template would make 800001 objects"),
    ("80000 tags", many_tags(80000), "project.json: tags: lists 80007 tags"),
    ("a problem in each of 100000 objects", a_problem_everywhere, "... and 99900 more problems"),
    ("a templates folder that is a link to itself", templates_folder_loop,
     "templates: cannot be listed: Too many levels of symbolic links"),
    ("a number beyond a double", number_beyond_double,
     "number overflow parsing '1e400'"),
]


def ceiling():
    limit = ADDRESS_SPACE_MB << 20
    resource.setrlimit(resource.RLIMIT_AS, (limit, limit))


def run(args, home):
    env = dict(os.environ, XDG_DATA_HOME=home, SDL_AUDIODRIVER="dummy")
    if SANITIZED:
        env["ASAN_OPTIONS"] = (env.get("ASAN_OPTIONS", "") +
                               f":hard_rss_limit_mb={MAX_RSS_MB}:max_allocation_size_mb=1024")
    try:
        done = subprocess.run([SCRAPLINE] + args, capture_output=True, text=True,
                              errors="replace", timeout=TIMEOUT, env=env,
                              preexec_fn=None if SANITIZED else ceiling)
    except subprocess.TimeoutExpired:
        return None, ""
    return done.returncode, done.stdout + done.stderr


def main():
    failures = []
    for name, mutate, expected in CASES:
        with tempfile.TemporaryDirectory() as tmp:
            data = os.path.join(tmp, "data")
            shutil.copytree(DATA, data, symlinks=True)
            mutate(data)
            save_file = os.path.join(tmp, "save.db")
            check_code, check_out = run(["check-data", data], tmp)
            start_code, start_out = run(["--data", data, "--save", save_file, "--headless",
                                         "--frames", "120"], tmp)
            problems = []
            expectations = expected if isinstance(expected, tuple) else (expected, expected)
            for what, code, out, expected in (("check-data", check_code, check_out,
                                               expectations[0]),
                                              ("start", start_code, start_out, expectations[1])):
                if code is None:
                    problems.append(f"{what} did not end within {TIMEOUT} s")
                elif code < 0:
                    problems.append(f"{what} died of signal {-code}: {out[-300:]}")
                elif expected is None and code != 0:
                    problems.append(f"{what} refused fine data (exit {code}): {out[-300:]}")
                elif expected is not None and (code == 0 or expected not in out):
                    problems.append(f"{what} exit {code}, expected '{expected}' in: {out[-400:]}")
                elif len(out) > 20000:
                    problems.append(f"{what} printed {len(out)} characters")
            rss = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss // 1024
            if rss > MAX_RSS_MB:
                problems.append(f"a run took {rss} MB")
            print(f"{'ok' if not problems else 'FAIL'}: {name}: check-data says "
                  f"{expectations[0] or 'nothing'}; the start says "
                  f"{expectations[1] or 'nothing'} (largest run so far {rss} MB)")
            failures += [f"{name}: {p}" for p in problems]
    for line in failures:
        print(line)
    print("data mutations: " + ("ok" if not failures else f"{len(failures)} problems"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
