#!/usr/bin/env python3
"""Drafts the room descriptions in content/rooms/src from a few layout patterns.

The descriptions are the source of truth once written: this drafter was used to lay out the
campaign's zones (seeded per room, so re-running it gives the same drafts) and rooms may be tuned
by hand afterwards. Run vorlash_rooms to turn descriptions into content/rooms/<key>.json and
vorlash_rooms --check to validate them.
"""
import json
import os
import random
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
KINDS = json.load(open(os.path.join(ROOT, "content", "enemies", "kinds.json")))

# Enemy kinds by world and tier (0: early rooms, 1: later rooms, 2: tough rooms 8-9).
PALETTE = {
    1: [["e_bat", "e_spider", "e_forest_snake", "e_bat_triple"],
        ["e_bud", "e_forest_bee", "e_metalon_green", "e_bud_bomber", "e_spider_regent"],
        ["e_metalon_blue", "e_forest_wolf", "e_bat_radial", "e_bat_mini_boss", "e_forest_queen_bee"]],
    2: [["e_graveyard_bat", "e_graveyard_spider", "e_graveyard_skeleton", "e_graveyard_morguerso"],
        ["e_graveyard_undead_wolf", "e_graveyard_flairy", "e_graveyard_priest", "e_graveyard_morguerso_guided",
         "e_graveyard_deathling"],
        ["e_graveyard_necromancer", "e_graveyard_chewer", "e_graveyard_bat_double", "e_graveyard_bee"]],
    3: [["e_dungeon_metalon", "e_dungeon_snake", "e_dungeon_flairy", "e_dungeon_morguerso"],
        ["e_dungeon_abomination", "e_bud_light", "e_dungeon_priest", "e_dungeon_knight"],
        ["e_dungeon_cactrollen", "e_dungeon_glaceon_dragon", "e_dungeon_knight", "e_dungeon_flairy"]],
    # World 4, zone 1: veterans of the first three worlds on the forest scenery.
    40: [["e_metalon_blue", "e_forest_wolf", "e_bat_radial", "e_graveyard_flairy"],
         ["e_graveyard_undead_wolf", "e_graveyard_chewer", "e_dungeon_knight", "e_dungeon_flairy"],
         ["e_dungeon_cactrollen", "e_dungeon_glaceon_dragon", "e_graveyard_necromancer", "e_bat_mini_boss"]],
    # World 4, zones 2-5: the frost kinds, with a few guests.
    41: [["e_frost_wolf", "e_frost_flairy", "e_frost_bud", "e_graveyard_bat_child"],
         ["e_frost_skeleton", "e_frost_metalon", "e_frost_flairy", "e_forest_snake_child"],
         ["e_frost_metalon", "e_frost_wolf", "e_forest_dad_wolf", "e_frost_skeleton"]],
}

BOSSES = {
    "1_10": [("e_spider_queen", [(8, 0)]), ("e_spider", [(-4, 2.95)])],
    "1_20": [("e_ancient_bat", [(6, 6)])],
    "1_30": [("e_bud_rose", [(8, 0)]), ("e_bud", [(-3, 0)])],
    "1_40": [("e_grand_metalon", [(8, 0)])],
    "1_50": [("e_alpha_wolf", [(8, 0)]), ("e_forest_wolf", [(2, 0)])],
    "2_10": [("e_graveyard_bat_double", [(2, 6), (6, 7), (10, 6)])],
    "2_20": [("e_spider_toxic_queen", [(8, 0)]), ("e_graveyard_spider", [(-4, 2.95)])],
    "2_30": [("e_graveyard_forsaken_morguerso", [(7, 6)])],
    "2_40": [("e_graveyard_skeleton_king", [(10, 0)]), ("e_graveyard_priest", [(4, 2.95), (11, 5.75)]),
             ("e_graveyard_necromancer", [(-3, 0)]), ("e_graveyard_skeleton", [(1, 0), (6, 0)])],
    "2_50": [("e_graveyard_shinigami", [(8, 6)]), ("e_hole", [(0, -0.5)])],
    "3_10": [("e_cactrollen_boss", [(11, 0)]), ("e_spike_static", [(-6, 1.5), (6, 1.5)])],
    "3_20": [("e_dungeon_basilisk", [(9, 0)]), ("e_hole", [(0, -0.5)])],
    "3_30": [("e_mega_abomination", [(11, 0)]), ("e_spike_static", [(-6, 1.5), (6, 1.5)]),
             ("e_dungeon_abomination", [(-3, 0), (2, 0)])],
    "3_40": [("e_evil_robot_of_deepest_darkness", [(10, 0)]), ("e_dungeon_priest", [(-4, 2.95)]),
             ("e_dungeon_flairy", [(0, 7), (5, 7.5)]), ("e_spike_static", [(-6, 1.5), (6, 1.5)])],
    "3_50": [("e_dungeon_infernum_dragon", [(4, 7)]), ("e_dungeon_red_eyes_black_dragon", [(10, 6)])],
    "4_10": [("e_spider_queen_undead", [(8, 0)]), ("e_dungeon_knight", [(-3, 0)])],
    "4_20": [("e_nightfall_bat", [(6, 6)]), ("e_graveyard_bat_child", [(0, 7), (10, 8)])],
    "4_30": [("e_bud_green", [(8, 0)]), ("e_frost_bud", [(-4, 2.95)])],
    "4_40": [("e_giga_metalon", [(8, 0)]), ("e_frost_skeleton", [(-3, 0)])],
    "4_50": [("e_frost_alpha_wolf", [(8, 0)]), ("e_frost_wolf", [(2, 0), (-4, 0)])],
}


def num(v):
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def line(*parts):
    return " ".join(num(p) if isinstance(p, (int, float)) else p for p in parts)


def place(kind, points):
    return "place " + kind + " " + "; ".join(num(x) + " " + num(y) for x, y in points)


def flies(kind):
    return KINDS[kind]["mount"] == "air"


class Room:
    def __init__(self, key):
        self.key = key
        self.lines = []
        self.places = []

    def text(self, comment):
        out = ["", "room " + self.key + "  # " + comment]
        out += self.lines
        out += [place(k, p) for k, p in self.places]
        return "\n".join(out)


def boss_room(key, world):
    r = Room(key)
    hw = 17
    r.lines.append(line("walls", -hw, hw))
    company = BOSSES[key]
    holed = any(k == "e_hole" for k, _ in company)
    if holed:
        r.lines.append(line("floor", -hw, -1.5))
        r.lines.append(line("floor", 1.5, hw))
    else:
        r.lines.append(line("floor", -hw, hw))
    spiked = any(k.startswith("e_spike") for k, _ in company)
    if spiked:
        r.lines.append(line("block", -7.5, -4.5, 0, 1.5))
        r.lines.append(line("block", 4.5, 7.5, 0, 1.5))
    r.lines.append(line("plat", -4, 2.8, 4))
    r.lines.append(line("plat", 4, 2.8, 4) if not spiked else line("plat", 0, 4.2, 4))
    r.lines.append(line("plat", 11, 5.6, 4))
    r.lines.append(line("entry", -hw + 2, 0.1))
    r.lines.append(line("exit", hw - 2, 0.5))
    r.places = company
    return r.text("boss")


def merchant_room(key, world):
    r = Room(key)
    rnd = random.Random(key)
    hw = 15
    r.lines.append(line("walls", -hw, hw))
    r.lines.append(line("floor", -hw, hw))
    r.lines.append(line("plat", -6 + rnd.randint(0, 2), 2.8, 4))
    r.lines.append(line("plat", 6 - rnd.randint(0, 2), 2.8, 4))
    r.lines.append(line("entry", -hw + 2, 0.1))
    r.lines.append(line("exit", hw - 2, 0.5))
    ghost = key in ("3_45", "4_5")
    r.places.append(("ghost_angel", [(0, 2)]) if ghost else ("angel", [(0, 0)]))
    r.places.append(("ad_merchant", [(5, 0)]))
    return r.text("merchant and angel")


def fight_room(key, world, zone, pos):
    """Ordinary rooms: a floor with blocks, perhaps holes, platforms in two rows, a cast."""
    rnd = random.Random("vorlash-" + key)
    tier_base = (world - 1) * 5 + (zone - 1)       # 0 .. 19 over the campaign
    late = pos >= 6
    step = (pos - 1) if pos <= 4 else (pos - 6)    # 0 .. 3 within the half-zone
    hardness = tier_base / 19.0 + (0.15 if late else 0) + 0.04 * step
    hw = int(15 + 9 * min(hardness, 1.0) + rnd.randint(0, 4))
    hw = min(hw, 29)
    r = Room(key)
    r.lines.append(line("walls", -hw, hw))
    # Holes: from the third zone of the forest on, more often later.
    holes = []
    if tier_base >= 2 and rnd.random() < 0.25 + 0.4 * hardness:
        holes.append(rnd.choice([-4, -2, 2, 4]) + 0.5 * rnd.randint(-2, 2))
        if hw >= 22 and rnd.random() < hardness:
            holes.append(holes[0] + (10 if holes[0] < 0 else -10))
    holes.sort()
    edges = [-hw]
    for h in holes:
        edges += [h - 1.25, h + 1.25]
    edges.append(hw)
    for i in range(0, len(edges), 2):
        r.lines.append(line("floor", edges[i], edges[i + 1]))
    # Blocks on the floor, kept away from holes, the entry and the exit.
    blocks = []
    n_blocks = 1 if key == "1_1" else min(3, int(hardness * 3.5) + rnd.randint(0, 1))
    tries = 0
    while len(blocks) < n_blocks and tries < 50:
        tries += 1
        w = rnd.choice([2, 3, 4])
        x0 = rnd.uniform(-hw + 6, hw - 6 - w)
        x0 = round(x0 * 2) / 2
        x1 = x0 + w
        if any(x0 - 2.5 < h < x1 + 2.5 for h in holes) or any(x0 - 3 < b[1] and b[0] < x1 + 3 for b in blocks):
            continue
        top = rnd.choice([1.0, 1.5, 2.0, 2.5] if hardness > 0.3 else [1.0, 1.5])
        blocks.append((x0, x1, top))
    for x0, x1, top in blocks:
        r.lines.append(line("block", x0, x1, 0, top))
    # A raised exit in the harder rooms.
    exit_top = 0
    if hardness > 0.45 and rnd.random() < 0.5:
        exit_top = rnd.choice([2.0, 2.5, 3.0])
        r.lines.append(line("block", hw - 5, hw, 0, exit_top))
    # Platforms: a low row (top 2.95) and a high row (top 5.75), more of them later.
    n_plat = 2 if key == "1_1" else min(10, 1 + int(hardness * 6) + rnd.randint(0, 2))
    plats = []
    span = 2 * hw - 8
    for i in range(n_plat):
        row = i % 2 if hardness > 0.2 else 0
        y = 2.8 if row == 0 else 5.6
        w = rnd.choice([3, 4, 5])
        x = -hw + 4 + span * (i + 0.5) / n_plat + rnd.uniform(-1, 1)
        x = round(x * 2) / 2
        if any(b[0] - 0.5 < x < b[1] + 0.5 and b[2] > 1.5 for b in blocks):
            y = max(y, 5.6)  # keep head room over a tall block
        plats.append((x, y, w))
    for x, y, w in plats:
        r.lines.append(line("plat", x, y, w))
    r.lines.append(line("entry", -hw + 2, 0.1))
    r.lines.append(line("exit", hw - 2, exit_top + 0.5))
    # The cast.
    pal = PALETTE[world] if world < 4 else PALETTE[40 if zone == 1 else 41]
    tier = 0 if hardness < 0.25 else (1 if hardness < 0.6 else 2)
    pool = pal[0] + (pal[1] if tier >= 1 else []) + (pal[2][:2] if tier >= 1 and late else []) + (pal[2] if tier >= 2 else [])
    if late and step == 3:
        pool = pool + pal[2]
    n_points = 3 if key == "1_1" else int(3 + 5 * min(hardness, 1.2) + step + rnd.randint(0, 2))
    free_floor = [x for x in [i * 1.0 for i in range(-hw + 6, hw - 5)]
                  if not any(b[0] - 1.5 < x < b[1] + 1.5 for b in blocks)
                  and not any(abs(x - h) < 3 for h in holes) and not (exit_top and x > hw - 7)]
    cast = {}
    if key == "1_1":
        cast = {"e_bat_triple": [(2, 5)], "e_bat": [(6, 4.5), (10, 5.5)]}
    else:
        kinds = rnd.sample(pool, min(len(pool), 2 + int(2 * hardness) + (1 if late else 0)))
        kinds = kinds[:8]
        for i in range(n_points):
            kind = kinds[i % len(kinds)]
            if flies(kind):
                x = rnd.uniform(-hw + 6, hw - 3)
                y = rnd.choice([4.2, 7.0, 8.0]) if not any(b[0] - 1 < x < b[1] + 1 for b in blocks) else 8.0
                pt = (round(x * 2) / 2, y)
            else:
                on_plat = [p for p in plats if p[2] >= 3] if rnd.random() < 0.35 else []
                if on_plat:
                    p = rnd.choice(on_plat)
                    pt = (p[0] + rnd.choice([-0.5, 0, 0.5]), p[1] + 0.15)
                elif free_floor:
                    pt = (rnd.choice(free_floor), 0)
                else:
                    continue
            cast.setdefault(kind, [])
            if pt not in cast[kind] and len(cast[kind]) < 24:
                cast[kind].append((round(pt[0], 2), pt[1]))
    places = list(cast.items())
    # Hazards where they bite.
    for h in holes:
        places.append(("e_hole", [(h, -0.5)]))
    spikes = [((b[0] + b[1]) / 2, b[2]) for b in blocks if b[2] >= 1.5]
    if spikes and hardness > 0.3 and rnd.random() < 0.6:
        places.append(("e_spike_static" if rnd.random() < 0.5 else "e_spike", spikes[:2]))
    if world == 1 and hardness > 0.15 and rnd.random() < 0.4 and free_floor:
        places.append(("e_forest_web", [(rnd.choice(free_floor), 0.7)]))
    if world >= 3 and rnd.random() < 0.3 + 0.3 * hardness:
        places.append(("e_fire_gargoyle", [(hw - 0.4, rnd.choice([4.5, 6.5, 8.5]))]))
    if key in ("3_37", "3_38"):
        places.append(("e_fire_gargoyle_right", [(-hw + 0.4, 5.5)]))
    r.places = places[:10]
    return r.text("fight, hardness %.2f" % hardness)


def tutorial():
    return """# Tutorial zone: four rooms, one lesson each.

room t1  # Calm plain: move right to the portal (as the game ships it)
ground 0.74 -3.17 39.08 6.57
ground -14.08 6.38 9.27 12.55
ground 13.79 6.38 13.84 12.55
entry -7.44 0.1
exit 4.84 0.55

room t2  # Little mountain: a held jump onto the step, a double jump onto the ledge
walls -14 14
floor -14 14
block -1 4.5 0 1.5     # the step: a held jump
block 4.5 14 0 4.6     # the ledge above y 4.45, right of x 3.29: only a double jump gets there
entry -11 0.1
exit 10 5.1

room t3  # First encounter: two bats, the portal opens once both are down
walls -15 15
floor -15 15
plat -3 2.8 4
plat 5 2.8 4
place e_bat_tutorial 3 5; 9 5.5
entry -12 0.1
exit 12 0.5

room t4  # Lonely spider: up through the wooden platforms, over the rock, drop down to the portal
walls -15 15
floor -15 15
block -1 2 0 6         # the rock that only the platforms lead over
plat -7 2.6 4
plat -3.5 5.2 3
plat 6 4.2 5
place e_spider 6 4.35
entry -12 0.1
exit 12 0.5
"""


def main():
    out_dir = os.path.join(ROOT, "content", "rooms", "src")
    os.makedirs(out_dir, exist_ok=True)
    with open(os.path.join(out_dir, "t.rooms"), "w") as f:
        f.write(tutorial())
    settings = {1: "forest", 2: "graveyard", 3: "dungeon", 4: "frost"}
    for world in range(1, 5):
        for zone in range(1, 6):
            parts = ["# World %d (%s), zone %d. Rooms 1-4 and 6-9 fight, 5 is the merchant's, 10 the boss's."
                     % (world, settings[world] if not (world == 4 and zone == 1) else "veterans", zone)]
            for pos in range(1, 11):
                n = 10 * (zone - 1) + pos
                key = "%d_%d" % (world, n)
                if pos == 5:
                    parts.append(merchant_room(key, world))
                elif pos == 10:
                    parts.append(boss_room(key, world))
                else:
                    parts.append(fight_room(key, world, zone, pos))
            with open(os.path.join(out_dir, "w%d-%d.rooms" % (world, zone)), "w") as f:
                f.write("\n".join(parts) + "\n")


if __name__ == "__main__":
    sys.exit(main())
