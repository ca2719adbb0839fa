#!/usr/bin/env python3
"""Writes the four boss arenas of content/levels/ (run from the repository root:
tools/art/make_boss_levels.py): a closed floor between two walls, the zone that announces the boss, the
boss, and the finish that appears when the boss's dead key fires."""
import json
import os

LEVELS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "levels")
FLOOR_TOP = -3.0


def ground(name, x, y, w, h, fill=None):
    fields = {"sortingLayer": "Ground"}
    if fill:
        fields.update({"fill": fill, "top": ""})
    return {"name": name, "transform": {"pos": [x, y, 0]}, "components": [
        {"type": "BoxCollider2D", "fields": {"size": [w, h]}}, {"type": "GroundRenderer", "fields": fields}]}


def area(id_, x, y, w, h):
    # A box the boss reads as an area; it touches nothing.
    return {"id": id_, "name": id_, "layer": "Ignore Raycast", "transform": {"pos": [x, y, 0]},
            "components": [{"type": "BoxCollider2D", "fields": {"isTrigger": True, "size": [w, h]}}]}


def arena(name, boss, key, extra=(), zone_x=7.0):
    finish = {"id": "finish", "name": "finish", "transform": {"pos": [28, -2, 0]}, "components": [
        {"type": "BoxCollider2D", "fields": {"isTrigger": True, "size": [1.5, 3]}},
        {"type": "LevelFinishTrigger", "fields": {"m_startOffset": [-1.5, 0], "m_finishOffset": [0, 0], "m_winDelay": 1}}],
        "children": [
            {"name": "pole", "transform": {"pos": [0, 0.5, 0]}, "components": [{"type": "ShapeRenderer", "fields": {
                "sortingLayer": "Items", "size": [0.15, 3], "color": [0.85, 0.85, 0.9, 1]}}]},
            {"name": "flag", "transform": {"pos": [0.55, 1.6, 0]}, "components": [{"type": "ShapeRenderer", "fields": {
                "sortingLayer": "Items", "size": [1, 0.7], "color": [0.95, 0.75, 0.2, 1]}}]}]}
    children = [
        ground("floor", 14, FLOOR_TOP - 2, 54, 4),
        ground("wall-left", -12.5, 3, 1, 20, "ground/stone"),
        ground("wall-right", 40.5, 3, 1, 20, "ground/stone"),
        {"name": "start-point", "transform": {"pos": [0, -2, 0]}},
        {"template": "hero", "id": "hero", "name": "hero", "transform": {"pos": [0, -2.98, 0]}},
        {"name": "boss-zone", "layer": "trigger", "transform": {"pos": [zone_x, 0, 0]}, "components": [
            {"type": "BoxCollider2D", "fields": {"isTrigger": True, "size": [1, 8]}},
            {"type": "BossVisibleRange"}]},
    ] + list(extra) + [boss, finish,
                       {"name": "finish-appears", "components": [{"type": "ObjectActivation", "fields": {
                           "m_key": key, "m_objects": [{"ref": "#finish"}]}}]},
                       {"name": "camera-borders", "components": [{"type": "LevelBorders", "fields": {
                           "m_baseBorder": {"ref": "#border-base"}, "m_borders": []}}],
                        "children": [{"id": "border-base", "name": "border-base", "transform": {"pos": [14.0, 1, 0]},
                                      "components": [{"type": "BoxCollider2D", "enabled": False,
                                                      "fields": {"size": [54.0, 20]}}]}]}]
    with open(os.path.join(LEVELS, "level-%s.json" % name), "w") as f:
        json.dump({"name": "level-" + name, "children": children}, f, indent=1)
        f.write("\n")


def main():
    arena("1-9-BossGoldhorn", {
        "template": "boss-goldhorn", "transform": {"pos": [24, FLOOR_TOP, 0]},
        "components": [{"type": "STBossGoldhorn", "fields": {"deadKeyTrigger": "goldhorn-dead"}}]}, "goldhorn-dead")
    arena("2-4-BossScarecrow", {
        "template": "boss-scarecrow", "transform": {"pos": [22, FLOOR_TOP, 0]},
        "components": [{"type": "STBossScarecrow", "fields": {"deadKeyTrigger": "scarecrow-dead",
                                                              "m_summonArea": {"ref": "#summon-area", "component": "BoxCollider2D"}}}]},
        "scarecrow-dead", [area("summon-area", 12, -1.5, 36, 1)])
    arena("2-9-BossBoneLord", {
        "template": "boss-bone-lord", "transform": {"pos": [24, FLOOR_TOP, 0]},
        "components": [{"type": "STBossBoneLord", "fields": {
            "deadKeyTrigger": "bone-lord-dead",
            "m_areaRain": {"ref": "#rain-area", "component": "BoxCollider2D"},
            "m_areaSummon": {"ref": "#summon-area", "component": "BoxCollider2D"}}}]},
        "bone-lord-dead", [area("rain-area", 16, 6, 30, 2), area("summon-area", 16, -1.8, 24, 0.6)])
    golem_x = 13
    arena("boss-giant-golem", {
        "template": "boss-giant-golem", "transform": {"pos": [golem_x, FLOOR_TOP, 0]},
        "components": [{"type": "STBossGiantGolem", "fields": {
            "deadKeyTrigger": "giant-golem-dead",
            "topLeftHandPos": [golem_x - 4, 3.5, 0], "topRightHandPos": [golem_x + 4, 3.5, 0],
            "leftHandPos": [golem_x - 11, -2, 0], "rightHandPos": [golem_x + 11, -2, 0]}}]},
        "giant-golem-dead", zone_x=3)


if __name__ == "__main__":
    main()
