#!/usr/bin/env python3
"""Writes the shipped stage maps (content/stages/stage_*.tmj) from the short descriptions below.

The maps are ordinary Tiled JSON maps, 900 x 1600 px at 100 px per world unit (see
content/stages/README.md), so a designer can open and change them in the editor; this script
only gives them their first shape. Positions below are world units: x right, y up, origin at the
screen's centre.
"""
import json
import pathlib

PIXELS_PER_UNIT = 100
WIDTH, HEIGHT = 9, 16
STAGES = pathlib.Path(__file__).resolve().parents[2] / "content" / "stages"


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


def stage_001():
    m = Map("stage_001")
    m.add("Spring", 0, -6.6)
    m.add("Goal", 0, 5.5)
    m.write()


def stage_002():
    # The goal sits to the right: one steep stroke turns the balls up and across.
    m = Map("stage_002")
    m.add("Spring", 0, -6.6)
    m.add("Goal", 2.8, 4.6)
    m.add("Wall", -2.9, 2.0, width=3.0, height=0.3)
    m.write()


def stage_003():
    # A thorn guards the straight way up; a steep stroke sends the balls across to the left.
    m = Map("stage_003")
    m.add("Spring", 0, -6.6)
    m.add("Goal", -3.0, 0.5)
    m.add("Thorn", 0, 2.0, properties={"m_IsRound": ("bool", True)})
    m.add("Wall", 3.2, -1.0, width=0.3, height=6.0)
    m.write()


if __name__ == "__main__":
    stage_001()
    stage_002()
    stage_003()
