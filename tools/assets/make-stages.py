#!/usr/bin/env python3
"""Writes the shipped stage maps (content/stages/stage_*.tmj) from the short descriptions below.

The maps are ordinary Tiled JSON maps, 900 x 1600 px at 100 px per world unit (see
content/stages/README.md), so a designer can open and change them in the editor; this script
only gives them their first shape. Positions below are world units: x right, y up, origin at the
screen's centre.
"""
import json
import math
import pathlib

PIXELS_PER_UNIT = 100
WIDTH, HEIGHT = 9, 16
STAGES = pathlib.Path(__file__).resolve().parents[2] / "content" / "stages"
SPRING_Y = -6.6
MUZZLE_Y = -5.9
# A ball radius (0.2) and half a drawn wall (0.1).
CONTACT_OFFSET = 0.3


def to_pixels(x, y):
    return round((x + WIDTH / 2) * PIXELS_PER_UNIT, 2), round((HEIGHT / 2 - y) * PIXELS_PER_UNIT, 2)


class Map:
    def __init__(self, name, properties=None):
        self.name = name
        self.objects = []
        self.properties = properties or {}

    def add(self, kind, x, y, name=None, rotation=0, properties=None, **shape):
        px, py = to_pixels(x, y)
        obj = {"id": len(self.objects) + 1, "name": name or kind, "type": kind, "x": px, "y": py,
               "width": 0, "height": 0, "rotation": rotation, "visible": True}
        if "width" in shape:  # a rectangle given by its centre
            w, h = shape["width"] * PIXELS_PER_UNIT, shape["height"] * PIXELS_PER_UNIT
            obj.update(x=round(px - w / 2, 2), y=round(py - h / 2, 2), width=w, height=h)
        elif "points" in shape:  # a polyline given in world points
            obj["polyline"] = [{"x": round(to_pixels(*p)[0] - px, 2), "y": round(to_pixels(*p)[1] - py, 2)}
                               for p in shape["points"]]
        else:
            obj["point"] = True
        if properties:
            obj["properties"] = [{"name": k, "type": t, "value": v} for k, (t, v) in properties.items()]
        self.objects.append(obj)
        return obj["id"]

    def write(self):
        data = {
            "type": "map", "version": "1.10", "tiledversion": "1.10.2", "orientation": "orthogonal",
            "renderorder": "right-down", "infinite": False, "width": 18, "height": 32,
            "tilewidth": 50, "tileheight": 50, "nextlayerid": 2, "nextobjectid": len(self.objects) + 1,
            "tilesets": [],
            "layers": [{"id": 1, "name": "Objects", "type": "objectgroup", "draworder": "topdown",
                        "visible": True, "opacity": 1, "x": 0, "y": 0, "objects": self.objects}],
        }
        if self.properties:
            data["properties"] = [{"name": k, "type": t, "value": v} for k, (t, v) in self.properties.items()]
        (STAGES / f"{self.name}.tmj").write_text(json.dumps(data, indent=1) + "\n")



class Plan:
    """A stage's map and the strokes that clear it, written side by side so they cannot drift apart.

    A ball leaves the muzzle straight up; each turn is a stroke centred where the ball should turn
    and angled half-way between the way in and the way out, so a perfect bounce sends it on."""

    def __init__(self, name, spring_x=0, properties=None, spring_properties=None):
        self.map = Map(name, properties)
        self.map.add("Spring", spring_x, SPRING_Y, properties=spring_properties)
        self.strokes = []
        self.heading = 90

    def turn(self, x, y, heading, half=1.0, frame=None, reverse=False):
        line = math.radians((self.heading + heading) / 2)
        dx, dy = math.cos(line) * half, math.sin(line) * half
        # The ball's centre turns a ball radius and half a wall's width before the stroke, so the
        # stroke sits that far beyond the turning point.
        nx, ny = -math.sin(line), math.cos(line)
        way_in = math.radians(self.heading)
        if nx * math.cos(way_in) + ny * math.sin(way_in) < 0:
            nx, ny = -nx, -ny
        x, y = x + nx * CONTACT_OFFSET, y + ny * CONTACT_OFFSET
        if dy < 0:
            dx, dy = -dx, -dy
        start, end = [round(x - dx, 2), round(y - dy, 2)], [round(x + dx, 2), round(y + dy, 2)]
        if reverse:
            start, end = end, start
        self.strokes.append({"frame": frame, "from": start, "to": end, "frames": 8})
        self.heading = heading
        return start, end

    def bounce(self, heading):
        """A fixed wall turns the ball; nothing to draw."""
        self.heading = heading

    def write(self, hold_until=3400):
        self.map.write()
        frame = 20
        for stroke in self.strokes:
            if stroke["frame"] is None:
                stroke["frame"] = frame
                frame += 15
        hold_from = max([20] + [s["frame"] + s["frames"] + 5 for s in self.strokes if s["frame"] < 200])
        solution = {"strokes": self.strokes, "holds": [{"from": hold_from, "to": hold_until}]}
        (STAGES / "solutions" / f"{self.map.name}.json").write_text(json.dumps(solution) + "\n")


def flat_thorns(m, x0, x1, y, rotation=0):
    """A row of flat thorns from x0 to x1 (each thorn is 1.5 wide)."""
    count = max(1, round((x1 - x0) / 1.5))
    for i in range(count):
        m.add("Thorn", x0 + 0.75 + i * 1.5, y, rotation=rotation)


# ---- the first list -------------------------------------------------------------------------

def stage_001():
    # The tutorial: one steep stroke turns the balls across to the goal.
    p = Plan("stage_001", properties={"m_TutorialLevel": ("int", 1)})
    m = p.map
    m.add("Goal", 2.8, 4.6)
    m.add("Coin", 1.5, 3.3)
    start, end = p.turn(0, 1.7, 45, half=1.3, frame=TUTORIAL_FRAMES["stage_001"][0])
    m.add("TutorialLine", 0, 1.7, points=[start, end])
    p.write()


def stage_002():
    # The second tutorial: two strokes, across and back up.
    p = Plan("stage_002", properties={"m_TutorialLevel": ("int", 2)})
    m = p.map
    m.add("Goal", 2.6, 5.4)
    m.add("Wall", -1.5, 3.0, width=3.6, height=0.3)
    m.add("Coin", 1.3, -0.2)
    m.add("Coin", 2.6, 3.4)
    frames = TUTORIAL_FRAMES["stage_002"]
    a = p.turn(0, -1.5, 45, half=1.2, frame=frames[0])
    b = p.turn(2.6, 1.1, 90, half=1.2, frame=frames[1])
    m.add("TutorialLine", 0, -1.5, points=list(a))
    m.add("TutorialLine", 2.6, 1.1, points=list(b))
    p.write()


def stage_003():
    # A round thorn guards the straight way up; a steep stroke sends the balls across to the left.
    p = Plan("stage_003")
    m = p.map
    m.add("Goal", -3.0, 0.5)
    m.add("Thorn", 0, 2.0, properties={"m_IsRound": ("bool", True)})
    m.add("Wall", 3.2, -1.0, width=0.3, height=6.0)
    m.add("Coin", -1.5, -1.0)
    p.turn(0, -2.5, 135)
    p.write()


def stage_004():
    # Flat thorns sit right under the goal: bank the balls off the side wall instead.
    p = Plan("stage_004")
    m = p.map
    m.add("Goal", 0, 4.8)
    flat_thorns(m, -1.5, 1.5, 2.5)
    m.add("Wall", 3.75, 0.5, width=0.3, height=6.0)
    m.add("Coin", 1.6, -0.4)
    m.add("Coin", 2.0, 2.6)
    p.turn(0, -2.0, 45)
    p.bounce(135)
    p.write()


def stage_005():
    # The key level before the first boss: two strokes take the balls past the key and round the roof.
    p = Plan("stage_005", spring_x=-2)
    m = p.map
    key = m.add("Key", 0, -1.0)
    m.add("Goal", 2.0, 5.4, properties={"key": ("object", key)})
    m.add("Wall", -2.0, 1.5, width=3.2, height=0.3)
    m.add("Thorn", 0.2, 3.0, properties={"m_IsRound": ("bool", True)})
    m.add("Coin", 2.0, 2.5)
    m.add("Coin", 2.0, 3.6)
    p.turn(-2.0, -3.0, 45)
    p.turn(2.0, 1.0, 90)
    p.write()


def stage_006():
    # A thorn slides across the middle; go round its rail on the left.
    p = Plan("stage_006")
    m = p.map
    m.add("Goal", -3.2, 5.2)
    m.add("MovingThorn", 0.3, 1.6, points=[(-1.8, 1.6), (2.4, 1.6)])
    m.add("Coin", -1.6, -1.4)
    m.add("Coin", -3.2, 2.5)
    p.turn(0, -3.0, 135)
    p.turn(-3.2, 0.2, 90)
    p.write()


def stage_007():
    # Edge walls fold round the goal: bank off the right-hand fold, then straighten up into the goal.
    p = Plan("stage_007")
    m = p.map
    m.add("Goal", 1.2, 6.0)
    m.add("Wall", 3.9, -0.5, points=[(3.9, -4.0), (3.9, 3.0), (3.0, 4.2)])
    m.add("Wall", -0.3, 5.0, points=[(-1.5, 3.6), (-0.3, 5.0), (-0.3, 6.6)])
    m.add("Thorn", 0, 3.4, properties={"m_IsRound": ("bool", True)})
    m.add("Coin", 2.4, -0.2)
    m.add("Coin", 1.2, 4.3)
    p.turn(0, -3.0, 45)
    p.bounce(135)   # off the fold at x = 3.9
    p.turn(1.2, 3.0, 90)
    p.write()


def stage_008():
    # A bar spins over the spring; go round it on the right.
    p = Plan("stage_008")
    m = p.map
    m.add("Goal", 2.8, 5.2)
    m.add("RotatingWall", 0, 2.4, width=1.0, height=1.0)
    m.add("Thorn", 0, 5.0, properties={"m_IsRound": ("bool", True)})
    m.add("Coin", 1.4, -0.6)
    m.add("Coin", 2.8, 3.0)
    p.turn(0, -2.0, 45)
    p.turn(2.8, 0.8, 90)
    p.write()


def stage_009():
    # A spiked ball rolls to and fro in a box across the middle; climb round its box on the right.
    p = Plan("stage_009")
    m = p.map
    m.add("Goal", -1.2, 5.6)
    m.add("Wall", -1.9, 0.3, width=5.0, height=0.3)
    m.add("Wall", -1.9, 2.3, width=5.0, height=0.3)
    m.add("Wall", -4.3, 1.3, width=0.3, height=2.3)
    m.add("Wall", 0.5, 1.3, width=0.3, height=2.3)
    m.add("SpikedBall", -2.0, 1.3, properties={"move": ("string", "1, 0")})
    m.add("Coin", 2.5, 0.8)
    m.add("Coin", 0.8, 3.6)
    p.turn(0, -3.0, 45)
    p.turn(2.5, -0.5, 90)
    p.turn(2.5, 2.0, 135)
    p.write()


def stage_010():
    # The mirror of the side-bank: flat thorns under the goal, a wall on the left to bank off.
    p = Plan("stage_010")
    m = p.map
    m.add("Goal", 0, 4.8)
    flat_thorns(m, -1.5, 1.5, 2.5)
    m.add("Wall", -3.75, 0.5, width=0.3, height=6.0)
    m.add("RotatingWall", 2.8, 5.6, width=1.0, height=1.0)
    m.add("Coin", -1.6, -0.4)
    p.turn(0, -2.0, 135)
    p.bounce(45)
    p.write()


def stage_011():
    # The spring stands left of centre; one stroke low down sends the balls to a goal on the right.
    p = Plan("stage_011", spring_x=-1.5)
    m = p.map
    m.add("Goal", 3.0, 1.0)
    m.add("Thorn", -1.5, 2.5, properties={"m_IsRound": ("bool", True)})
    m.add("RotatingWall", -2.6, 5.2, width=1.0, height=1.0, properties={"kakudo": ("float", 90.0)})
    m.add("Coin", 0.8, -1.2)
    p.turn(-1.5, -3.5, 45)
    p.write()


def stage_012():
    # The mirror of level 3: a round thorn in the way, a steep stroke across to the right.
    p = Plan("stage_012")
    m = p.map
    m.add("Goal", 3.0, 0.5)
    m.add("Thorn", 0, 2.0, properties={"m_IsRound": ("bool", True)})
    m.add("Wall", -3.2, -1.0, width=0.3, height=6.0)
    m.add("Coin", 1.5, -1.0)
    p.turn(0, -2.5, 45)
    p.write()


# ---- the after list ---------------------------------------------------------------------------

def stage_101():
    # A high goal on the left behind a slider: turn early, far from the slider's reach.
    p = Plan("stage_101", spring_x=1.5)
    m = p.map
    m.add("Goal", -3.0, 2.0)
    m.add("MovingThorn", 0, 5.0, points=[(-3.0, 5.0), (3.0, 5.0)])
    m.add("Coin", -0.5, -1.0)
    p.turn(1.5, -3.0, 135)
    p.write()


def stage_102():
    # A spiked ball rolls along the bottom; the stroke turns the balls right above its reach.
    p = Plan("stage_102")
    m = p.map
    m.add("Goal", 3.0, 3.5)
    m.add("SpikedBall", -2.5, -2.0, properties={"move": ("string", "1, 0"), "m_MoveSpeed": ("float", 1.0)})
    m.add("Coin", 1.5, 2.0)
    p.turn(0, 0.5, 45)
    p.write()


def stage_103():
    # Flat thorns line the right wall; bank off the left wall into a goal on the right.
    p = Plan("stage_103")
    m = p.map
    m.add("Goal", 2.4, 5.6)
    m.add("Wall", -3.75, 1.5, width=0.3, height=6.0)
    for y in (-2.0, 0.0):
        m.add("Thorn", 4.1, y, rotation=-90)
    m.add("Coin", -1.6, 0.0)
    p.turn(0, -2.0, 135)
    p.bounce(45)
    p.write()


def stage_104():
    p = Plan("stage_104", spring_x=2.5)
    m = p.map
    key = m.add("Key", -2.5, 0.0)
    m.add("Goal", 0.0, 6.0, properties={"key": ("object", key)})
    m.add("Thorn", 2.5, 1.0, properties={"m_IsRound": ("bool", True)})
    m.add("Thorn", 0.0, 3.5, properties={"m_IsRound": ("bool", True)})
    m.add("Wall", -4.2, 1.0, points=[(-4.2, -3.0), (-4.2, 4.0)])
    m.add("Coin", 0.0, -3.0)
    p.turn(2.5, -5.0, 135)
    p.turn(-2.5, 0.0, 90, half=0.8)
    p.turn(-2.5, 2.5, 45, half=0.8)
    p.write()


def stage_105():
    # Two spinning bars beside the way up; a stroke high up turns the balls left to the goal.
    p = Plan("stage_105")
    m = p.map
    m.add("Goal", -3.0, 5.0)
    m.add("RotatingWall", 2.0, 0.0, width=1.0, height=1.0)
    m.add("RotatingWall", -2.2, -2.5, width=1.0, height=1.0, properties={"kakudo": ("float", 90.0)})
    m.add("Coin", -1.5, 3.5)
    p.turn(0, 2.0, 135)
    p.write()


def stage_106():
    # A round thorn straight up and a spinning bar on the left: one low stroke to the right.
    p = Plan("stage_106")
    m = p.map
    m.add("Goal", 3.0, 0.5)
    m.add("Thorn", 0, 1.0, properties={"m_IsRound": ("bool", True)})
    m.add("RotatingWall", -2.5, 3.0, width=1.0, height=1.0)
    m.add("Coin", 1.5, -1.0)
    p.turn(0, -2.5, 45)
    p.write()


# ---- bosses -------------------------------------------------------------------------------------

BOSS_SPRING = {"ballCounter": ("int", 40)}


def boss_001():
    p = Plan("boss_001", spring_properties=BOSS_SPRING)
    m = p.map
    m.add("SubBossGoal", 2.6, 5.0)
    m.add("Thorn", 0, 4.2, properties={"m_IsRound": ("bool", True)})
    m.add("Coin", 1.3, 3.5)
    p.turn(0, 2.2, 45)
    p.write(hold_until=4000)


def boss_002():
    p = Plan("boss_002", spring_properties=BOSS_SPRING)
    m = p.map
    m.add("BossGoal", -2.6, 5.4)
    flat_thorns(m, -1.5, 1.5, 3.0)
    m.add("MovingThorn", 0.0, 1.0, points=[(1.0, 1.0), (3.8, 1.0)])
    m.add("Coin", -2.6, 2.5)
    p.turn(0, -3.0, 135)
    p.turn(-2.6, -0.4, 90)
    p.write(hold_until=4000)


def boss_003():
    # The last boss sits high on the left behind a slider; one stroke sends every ball at it.
    p = Plan("boss_003", spring_properties=BOSS_SPRING)
    m = p.map
    m.add("BossGoal", -2.6, 5.0)
    m.add("MovingThorn", 1.5, 5.8, points=[(0.5, 5.8), (3.6, 5.8)])
    m.add("Coin", -1.3, 3.5)
    p.turn(0, 2.4, 135)
    p.write(hold_until=4000)


# Tutorial strokes go down only once the game has frozen on the ball reaching the line.
TUTORIAL_FRAMES = {"stage_001": [260], "stage_002": [200, 420]}

FIRST = [f"stage_{i:03d}" for i in range(1, 13)]
AFTER = [f"stage_{i:03d}" for i in range(101, 107)]
BOSSES = ["boss_001", "boss_002", "boss_003"]


def write_list(file, names):
    data = {"m_StageList": [f"stages/{name}" for name in names]}
    (STAGES / "lists" / file).write_text(json.dumps(data, indent=1) + "\n")


if __name__ == "__main__":
    for name in [n for n in globals() if n.startswith(("stage_", "boss_"))]:
        globals()[name]()
    write_list("StageListSetup.json", FIRST)
    write_list("StageListSetupAfter.json", AFTER)
    write_list("BossStageListSetup.json", BOSSES)
