#!/usr/bin/env python3
"""Writes media/Meshes/City/City.scene and entities_description.xml.

The city is 8 x 8 blocks of 1600 units with roads of 480 between them
(40 units to the metre, as the physics), about 16800 units across. Run it again after changing
the layout; the output is committed.
"""
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "media", "Meshes", "City")

BLOCKS = 8
# The layout is drawn in decimetres; positions are written 4 times larger.
S = 4
BLOCK = 400
ROAD = 120
PITCH = BLOCK + ROAD
ORIGIN = -(BLOCKS * PITCH - ROAD) / 2 + BLOCK / 2  # centre of block 0

# The car's camera rides 600 above the car and 300 behind it, so near a
# road a building must stay under the line from the camera down to the car:
# the blocks' outer row is low (shops and flats up to 50, set back 30 from
# the kerb behind the pavement) and the towers stand in the middle, more
# than the camera's reach from any road. Sizes are (x, z, height).
EDGE_HEIGHTS = [30, 40, 50]
EDGE_CORNER = (40, 40)
EDGE_SIDE_X = (200, 40)   # along a block's north or south side
EDGE_SIDE_Z = (40, 200)   # along its east or west side
EDGE_OFFSET = 150         # from the block's centre to the outer row's middle
TOWERS = [(160, 160, 160), (160, 160, 220), (160, 160, 320), (180, 120, 260), (120, 180, 200)]
TOWER_CLUSTER = [(70, 70, 140), (70, 70, 200), (70, 70, 260)]
BUILDINGS = sorted({c + (h,) for c in (EDGE_CORNER, EDGE_SIDE_X, EDGE_SIDE_Z) for h in EDGE_HEIGHTS}
                   | set(TOWERS) | set(TOWER_CLUSTER))
# The city's edge: beyond the outer ring road a kerbed verge, and on it a
# concrete barrier (segments of 400 x 20, 40 high), in the scene and in the
# collision mesh. The camera behind a car on the ring road passes over it.
RING_OUTER = BLOCKS * PITCH / 2 + ROAD / 2  # the outer ring road's outer edge
VERGE_WIDTH = 60
BARRIER_LENGTH = 400
BARRIER_INNER = RING_OUTER + 40
FACADES = ["Red", "Blue", "Yellow", "Grey", "Green", "Brown"]
PARKS = {(1, 1), (5, 2), (2, 5), (6, 6)}
# Hideout houses used by missions, one per district, and the safe house.
HOUSES = {(0, 3), (3, 0), (4, 7), (7, 4), (2, 2), (5, 5), (0, 7), (7, 0)}
SAFE_HOUSE = (3, 4)

rnd = random.Random(1907)
# The buildings draw from a generator of their own, so the street props and
# the parks' trees keep the places they had before the buildings changed.
brnd = random.Random(2026)
FIRST_LOTS = [(160, 160), (160, 160), (180, 120), (120, 180), (200, 200)]


def keep_street_draws():
    """Draws what the first layout's lots drew from rnd."""
    if rnd.random() < 0.15:
        rnd.choice(FACADES)
    else:
        for _ in range(4):
            rnd.choice(FIRST_LOTS)
            rnd.choice(FACADES)
lines = []


def out(text):
    lines.append(text)


def node(x, y, z, body, yaw=None, scale=None):
    out('    <node>')
    out('      <position x="%g" y="%g" z="%g"/>' % (x * S, y * S, z * S))
    if yaw is not None:
        out('      <rotation axisX="0" axisY="1" axisZ="0" angle="%g"/>' % yaw)
    if scale is not None:
        out('      <scale x="%g" y="%g" z="%g"/>' % scale)
    for b in body:
        out('      ' + b)
    out('    </node>')


def entity(mesh, material=None, shadows=True):
    m = ' materialFile="%s"' % material if material else ''
    return '<entity meshFile="%s"%s castShadows="%s" receiveShadows="true"/>' % (
        mesh, m, "true" if shadows else "false")


def block_centre(i, j):
    return ORIGIN + i * PITCH, ORIGIN + j * PITCH


lamp_posts = []
props = []


def building(x, z, size):
    node(x, 2, z, [entity("Meshes/City/building_%dx%dx%d.mesh" % size, "City/Facade_" + brnd.choice(FACADES))])


def building_block(cx, cz):
    node(cx, 0, cz, [entity("Meshes/City/pavement.mesh", shadows=False)])
    keep_street_draws()
    # The outer row: four corner houses and one long house per side, with
    # alleys between them; now and then a lot stays open.
    e = EDGE_OFFSET
    for sx, sz in ((-1, -1), (1, -1), (-1, 1), (1, 1)):
        if brnd.random() < 0.85:
            building(cx + sx * e, cz + sz * e, EDGE_CORNER + (brnd.choice(EDGE_HEIGHTS),))
    for sz in (-1, 1):
        if brnd.random() < 0.85:
            building(cx, cz + sz * e, EDGE_SIDE_X + (brnd.choice(EDGE_HEIGHTS),))
    for sx in (-1, 1):
        if brnd.random() < 0.85:
            building(cx + sx * e, cz, EDGE_SIDE_Z + (brnd.choice(EDGE_HEIGHTS),))
    # The middle: one tower, or a cluster of four slimmer ones.
    if brnd.random() < 0.3:
        for lx, lz in ((-1, -1), (1, -1), (-1, 1), (1, 1)):
            building(cx + lx * 45, cz + lz * 45, brnd.choice(TOWER_CLUSTER))
    else:
        building(cx, cz, brnd.choice(TOWERS))
    for sx, sz in ((-1, -1), (1, -1), (-1, 1), (1, 1)):
        lamp_posts.append((cx + sx * 188, 2, cz + sz * 188, 0.0 if sz > 0 else 3.14159))
    # Street props along the kerb.
    for _ in range(3):
        side = rnd.choice([-1, 1])
        along = rnd.uniform(-150, 150)
        kind = rnd.choice(["barrel", "crate", "trash_bin", "barrel"])
        if rnd.random() < 0.5:
            props.append((kind, cx + side * 190, cz + along))
        else:
            props.append((kind, cx + along, cz + side * 190))


def park_block(cx, cz):
    node(cx, 0, cz, [entity("Meshes/City/park.mesh", shadows=False)])
    for _ in range(7):
        node(cx + rnd.uniform(-150, 150), 2, cz + rnd.uniform(-150, 150),
             [entity("Meshes/Props/tree.mesh")], yaw=rnd.uniform(0, 6.28))
    for k in range(4):
        node(cx - 60 + k * 40, 2, cz + 60, [entity("Meshes/Props/bench.mesh")])
    # Fences on two sides.
    for k in range(8):
        props.append(("fence", cx - 140 + k * 40, cz - 185, 0.0))
        props.append(("fence", cx - 185, cz - 140 + k * 40, 1.5708))


def house_block(cx, cz, mesh):
    node(cx, 0, cz, [entity("Meshes/City/pavement.mesh", shadows=False)])
    node(cx, 2, cz, [entity(mesh)])
    for k in range(3):
        props.append(("fence", cx - 40 + k * 40, cz + 110, 0.0))
    props.append(("barrel", cx + 120, cz - 100))
    props.append(("crate", cx - 120, cz - 100))


out('<scene formatVersion="1.0" upAxis="y" unitsPerMeter="10" unitType="decimeters" minOgreVersion="1.6" author="Vorlanx">')
# The fog ends where the car's camera stops drawing (3000), so the far
# streets fade out instead of popping.
out('  <environment>')
out('    <clipping near="1" far="3200"/>')
out('    <fog mode="linear" linearStart="0.35" linearEnd="1">')
out('      <colourDiffuse r="0.78" g="0.85" b="0.92"/>')
out('    </fog>')
out('    <skyDome material="City/Sky" curvature="10" tiling="1" distance="1000"/>')
out('    <colourAmbient r="0.55" g="0.55" b="0.58"/>')
out('    <colourBackground r="0.78" g="0.85" b="0.92"/>')
out('  </environment>')
out('  <nodes>')
# The sun.
out('    <node>')
out('      <light name="Sun" type="directional" castShadows="true">')
out('        <colourDiffuse r="0.95" g="0.9" b="0.8"/>')
out('        <colourSpecular r="0.3" g="0.3" b="0.3"/>')
out('        <normal x="0.45" y="-0.75" z="0.35"/>')
out('      </light>')
out('    </node>')
node(0, 0, 0, [entity("Meshes/City/ground.mesh", shadows=False)])
# Road centre lines: one per road segment between blocks.
for i in range(BLOCKS):
    for k in range(BLOCKS - 1):
        cx, cz = block_centre(i, 0)
        x = ORIGIN + k * PITCH + PITCH / 2
        node(x, 0, ORIGIN + i * PITCH, [entity("Meshes/City/road_line.mesh", shadows=False)])
        node(ORIGIN + i * PITCH, 0, x, [entity("Meshes/City/road_line.mesh", shadows=False)], yaw=1.5708)
for i in range(BLOCKS):
    for j in range(BLOCKS):
        cx, cz = block_centre(i, j)
        if (i, j) in PARKS:
            park_block(cx, cz)
        elif (i, j) in HOUSES:
            house_block(cx, cz, "Meshes/City/house_01.mesh")
        elif (i, j) == SAFE_HOUSE:
            house_block(cx, cz, "Meshes/City/safehouse_01.mesh")
        else:
            building_block(cx, cz)
for p in props:
    kind, x, z = p[0], p[1], p[2]
    yaw = p[3] if len(p) > 3 else rnd.uniform(0, 6.28)
    node(x, 2, z, [entity("Meshes/Props/%s.mesh" % kind)], yaw=yaw)
# The verge and the barrier around the city. The east and west runs sit a
# little higher where they cross the others at the corners.
for k in range(-5, 6):
    along = k * BARRIER_LENGTH
    for side in (-1, 1):
        verge = side * (RING_OUTER + VERGE_WIDTH / 2)
        wall = side * (BARRIER_INNER + 10)
        node(along, 0, verge, [entity("Meshes/City/verge.mesh", shadows=False)])
        node(verge, 0.1, along, [entity("Meshes/City/verge.mesh", shadows=False)], yaw=1.5708)
        # Founded in the ground through the verge: a bottom edge at the
        # verge's top would be a ledge for the car's hull to catch on.
        node(along, 0, wall, [entity("Meshes/City/barrier.mesh")])
        node(wall, 0.1, along, [entity("Meshes/City/barrier.mesh")], yaw=1.5708)
# Pickups and world particles placed in the city (handed to the game world).
pickups = [
    ('pickupWeapon', 'type="rocket"', '<properties><qtvalue value="10"/><respawn value="30"/></properties>'),
    ('pickupWeapon', 'type="machinegun"', '<properties><qtvalue value="200"/><respawn value="20"/></properties>'),
    ('pickupWeapon', 'type="flameThrower"', '<properties><qtvalue value="100"/><respawn value="30"/></properties>'),
    ('pickupWeapon', 'type="railgun"', '<properties><qtvalue value="10"/><respawn value="45"/></properties>'),
    ('pickupMoney', 'type="small"', '<properties><qtvalue value="100"/></properties>'),
    ('pickupMoney', 'type="big"', '<properties><qtvalue value="500"/></properties>'),
    ('pickupTurbo', '', '<properties><qtvalue value="50"/><respawn value="15"/></properties>'),
    ('pickupRepair', '', '<properties><qtvalue value="25"/><respawn value="25"/></properties>'),
]
for n, (kind, attrs, body) in enumerate(pickups):
    road = ORIGIN + (n % BLOCKS) * PITCH + PITCH / 2
    along = ORIGIN + ((n * 3) % BLOCKS) * PITCH
    node(road, 5, along, ['<%s %s>%s</%s>' % (kind, attrs, body, kind)])
for n in range(3):
    x, z = block_centre(2 + n * 2, 1 + n)
    node(x + 190, 2, z + 190, ['<worldParticle><properties><particle name="PEExamples/Fire"/></properties></worldParticle>'])
# The clouds decal, high over the city.
node(0, 1400, 0, [entity("Meshes/Props/Decals/clouds_01.mesh", shadows=False)])
out('  </nodes>')
# Lamp posts repeat hundreds of times: one static geometry batch.
out('  <staticGeometries>')
out('    <staticGeometry name="CityLampPosts" castShadows="true" renderingDistance="0">')
out('      <origin x="0" y="0" z="0"/>')
out('      <dimensions x="4400" y="4000" z="4400"/>')
out('      <entities>')
for (x, y, z, yaw) in lamp_posts:
    out('        <entity meshFile="Meshes/Props/lamp_post.mesh">')
    out('          <position x="%g" y="%g" z="%g"/>' % (x * S, y * S, z * S))
    out('          <rotation axisX="0" axisY="1" axisZ="0" angle="%g"/>' % yaw)
    out('        </entity>')
out('      </entities>')
out('    </staticGeometry>')
out('  </staticGeometries>')
out('</scene>')

with open(os.path.join(OUT, "City.scene"), "w") as f:
    f.write("\n".join(lines) + "\n")

# Physics descriptions of every mesh the city uses.
desc = ['<entities>']


def describe(name, collidable, destroyable, parts=(), mass=None, health=None, antiramming=None,
             explodable=False, particle=None, models=None):
    attrs = 'name="%s" collidable="%s" destroyable="%s"' % (name, str(collidable).lower(), str(destroyable).lower())
    if explodable:
        attrs += ' explodable="true"'
    desc.append('  <entity %s>' % attrs)
    if collidable:
        desc.append('    <collisionModels>')
        for m in (models or [name + "_c1.nxs"]):
            desc.append('      <collisionModel name="%s"/>' % m)
        desc.append('    </collisionModels>')
    if destroyable:
        desc.append('    <parts>')
        for p in parts:
            desc.append('      <part name="%s"/>' % p)
        desc.append('    </parts>')
        desc.append('    <mass value="%g"/>' % mass)
        desc.append('    <health value="%g"/>' % health)
        desc.append('    <antiramming value="%g"/>' % antiramming)
    if particle:
        desc.append('    <particle name="%s"/>' % particle)
    desc.append('  </entity>')


for b in BUILDINGS:
    describe("Meshes/City/building_%dx%dx%d" % b, False, False)
for m in ["ground", "pavement", "park", "road_line", "safehouse_01", "barrier", "verge"]:
    describe("Meshes/City/" + m, False, False)
# Hideouts placed by the missions take their body from this description; the
# city's own houses are part of its collision mesh (only destroyable
# entities get bodies of their own when the city loads).
describe("Meshes/City/house_01", True, False)
describe("Meshes/Props/lamp_post", False, False)
describe("Meshes/Props/tree", False, False)
describe("Meshes/Props/Decals/clouds_01", False, False)
describe("Meshes/Props/barrel", True, True, ["Meshes/Props/Parts/barrel_part_0", "Meshes/Props/Parts/barrel_part_1"],
         mass=80, health=30, antiramming=0, explodable=True, particle="PEExamples/Fire")
describe("Meshes/Props/crate", True, True, ["Meshes/Props/Parts/crate_part_%d" % i for i in range(3)],
         mass=40, health=20, antiramming=0, particle="PEExamples/Dust")
describe("Meshes/Props/bench", True, True, ["Meshes/Props/Parts/bench_part_0", "Meshes/Props/Parts/bench_part_1"],
         mass=60, health=40, antiramming=0.2)
describe("Meshes/Props/fence", True, True, ["Meshes/Props/Parts/fence_part_0", "Meshes/Props/Parts/fence_part_1"],
         mass=30, health=20, antiramming=0.1)
describe("Meshes/Props/trash_bin", True, True, ["Meshes/Props/Parts/trash_bin_part_0"],
         mass=25, health=15, antiramming=0)
desc.append('</entities>')
with open(os.path.join(OUT, "entities_description.xml"), "w") as f:
    f.write("\n".join(desc) + "\n")
