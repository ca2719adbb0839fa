#!/usr/bin/env python3
"""Give level files' ground the art.

Level geometry that is still drawn as flat boxes (a box collider and a ShapeRenderer of the same size on the
"Ground" sorting layer) gets a GroundRenderer instead: dirt with a grass top for floors, stone for walls and
wood for thin platforms. Plain sky boxes (a lone ShapeRenderer on the "Background" layer named "sky") are
dropped, since the level's background theme draws the sky. Colliders, names, layers and everything else stay
as they are, and a level already dressed is left alone, so running the tool again changes nothing.

    tools/art/dress_levels.py                  # every file in content/levels
    tools/art/dress_levels.py FILE...          # just these
    tools/art/dress_levels.py --check FILE...  # exit 1 when a file would change
"""
import argparse
import glob
import json
import os
import sys

# A box this thin (metres) is a plank or a ledge of wood.
THIN = 0.8
# A box at least this many times taller than wide is a wall or a pillar.
TALL = 2.5

PLATFORM_FILL = {"fill": "ground/wood", "fillTile": 2.4, "top": ""}
WALL_FILL = {"fill": "ground/stone", "top": ""}
FLOOR_FILL = {}  # the GroundRenderer's own defaults: dirt under a grass top


def components_of(node):
    return node.get("components") or []


def box_collider(node):
    boxes = [c for c in components_of(node) if c.get("type") == "BoxCollider2D"]
    if len(boxes) != 1:
        return None
    fields = boxes[0].get("fields", {})
    if fields.get("isTrigger") or boxes[0].get("enabled") is False:
        return None
    return boxes[0]


def plain_ground_shape(node):
    """The ShapeRenderer drawing this node's solid box as flat ground, or None."""
    comps = components_of(node)
    if any(c.get("type") not in ("BoxCollider2D", "ShapeRenderer") for c in comps):
        return None  # racks, hazards and other working objects keep their look
    box = box_collider(node)
    shapes = [c for c in comps if c.get("type") == "ShapeRenderer"]
    if box is None or len(shapes) != 1:
        return None
    shape = shapes[0].get("fields", {})
    if shape.get("sortingLayer") != "Ground":
        return None
    box_fields = box.get("fields", {})
    size = box_fields.get("size", [1, 1])
    if shape.get("size", [1, 1]) != size:
        return None
    if shape.get("offset", [0, 0]) != box_fields.get("offset", [0, 0]):
        return None
    return shapes[0]


def ground_look(node, size):
    width, height = float(size[0]), float(size[1])
    if node.get("layer") == "wall" or height >= TALL * width:
        return WALL_FILL
    if height <= THIN:
        return PLATFORM_FILL
    return FLOOR_FILL


def is_sky_box(node):
    comps = components_of(node)
    return (node.get("name") == "sky" and "id" not in node and not node.get("children") and len(comps) == 1
            and comps[0].get("type") == "ShapeRenderer"
            and comps[0].get("fields", {}).get("sortingLayer") == "Background")


def dress_node(node):
    """Dresses one node in place; returns how many looks changed."""
    shape = plain_ground_shape(node)
    if shape is None:
        return 0
    old = shape.get("fields", {})
    size = box_collider(node).get("fields", {}).get("size", [1, 1])
    fields = {"sortingLayer": "Ground"}
    if "sortingOrder" in old:
        fields["sortingOrder"] = old["sortingOrder"]
    fields.update(ground_look(node, size))
    shape.clear()
    shape["type"] = "GroundRenderer"
    shape["fields"] = fields
    return 1


def dress_children(children):
    changed = 0
    kept = []
    for child in children:
        if is_sky_box(child):
            changed += 1
            continue
        changed += dress_node(child)
        changed += dress_children(child.get("children") or [])
        kept.append(child)
    children[:] = kept
    return changed


def dress(level):
    """Dresses a level document in place; returns how many looks changed."""
    return dress_children(level.get("children") or [])


def dump_like(raw, level):
    """Writes the level back in the layout its file already uses, so diffs show only what changed."""
    compact = raw.startswith('{\n  "') and '\n    {"' in raw
    if not compact:
        text = json.dumps(level, indent=1, ensure_ascii=False)
    else:
        head = {k: v for k, v in level.items() if k != "children"}
        lines = ["  %s: %s" % (json.dumps(k), json.dumps(v, ensure_ascii=False)) for k, v in head.items()]
        kids = ",\n".join("    " + json.dumps(c, ensure_ascii=False) for c in level.get("children", []))
        lines.append('  "children": [\n' + kids + "\n  ]")
        text = "{\n" + ",\n".join(lines) + "\n}"
    return text + ("\n" if raw.endswith("\n") else "")


def dress_file(path, check=False):
    with open(path, encoding="utf-8") as f:
        raw = f.read()
    level = json.loads(raw)
    if dress(level) == 0:
        return False
    if not check:
        with open(path, "w", encoding="utf-8") as f:
            f.write(dump_like(raw, level))
    return True


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("files", nargs="*")
    parser.add_argument("--check", action="store_true", help="report files that would change, write nothing")
    args = parser.parse_args(argv)
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    files = args.files or sorted(glob.glob(os.path.join(root, "content", "levels", "*.json")))
    changed = [p for p in files if dress_file(p, args.check)]
    for p in changed:
        print(("would dress " if args.check else "dressed ") + os.path.relpath(p))
    return 1 if args.check and changed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
