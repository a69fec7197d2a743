#!/usr/bin/env python3
# Draws the sample game's frames (the menu's logo, Play and Garden buttons in
# the top row; a hero, a coin, a ground block, a heart and a pause button in
# the row below) into games/sample/atlas.png with their rectangles in
# atlas.plist, and writes the game's bitmap font (a BMFont text description
# and its page picture, upper-case letters, digits and a few signs) beside it
# as font.fnt and font.png. Every frame is drawn inside its rectangle, and
# 2 transparent pixels part each rectangle from the next, so that a frame
# drawn smoothly never takes in a neighbour's edge. The minimal game gets its
# own copy of the Play frame (an atlas of that frame alone) and of the font.
# Standard library only.
#   python3 scripts/sample-atlas.py games/sample games/minimal
import struct, zlib, sys, math

def write_png(path, w, h, rows):
    raw = b''.join(b'\x00' + bytes(r) for r in rows)
    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff)
    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
    open(path, 'wb').write(png)

if len(sys.argv) != 3:
    sys.exit('usage: sample-atlas.py SAMPLE_FOLDER MINIMAL_FOLDER')
sample_folder, minimal_folder = sys.argv[1], sys.argv[2]

GAP = 2
# Each frame: the sprite's id, its rectangle (x, y, width, height).
FRAMES = {}
def place(sprite, x, y, size):
    FRAMES[sprite] = (x, y, size, size)
    return x + size + GAP
x = place(21, 0, 0, 128)          # logo
x = place(22, x, 0, 128)          # Play
x = place(23, x, 0, 128)          # Garden
W = x - GAP
ROW = 128 + GAP
x = place(24, 0, ROW, 64)         # hero
x = place(25, x, ROW, 48)         # coin
x = place(26, x, ROW, 64)         # ground
x = place(27, x, ROW, 32)         # heart
x = place(28, x, ROW, 48)         # pause
H = ROW + 64
rows = [bytearray(W * 4) for _ in range(H)]

def put(x, y, rgba):
    rows[y][x * 4:x * 4 + 4] = bytes(rgba)

def draw(sprite, colour_at):
    # Fills the sprite's rectangle from colour_at(x, y) -> (r, g, b, a) or
    # None, x and y relative to the rectangle: nothing lands outside it.
    fx, fy, fw, fh = FRAMES[sprite]
    for y in range(fh):
        for x in range(fw):
            rgba = colour_at(x, y)
            if rgba is not None and rgba[3] > 0:
                put(fx + x, fy + y, rgba)

def cover(inside, px, py, samples=4):
    # Antialiased coverage of a shape test at pixel (px, py).
    n = 0
    for sy in range(samples):
        for sx in range(samples):
            if inside(px + (sx + 0.5) / samples, py + (sy + 0.5) / samples):
                n += 1
    return n / (samples * samples)

def disc(x, y):
    return (x + 0.5 - 64) ** 2 + (y + 0.5 - 64) ** 2 <= 60 * 60

# Logo: a blue disc with a light ring, 128x128.
def logo(x, y):
    if not disc(x, y): return None
    d = math.hypot(x + 0.5 - 64, y + 0.5 - 64)
    return (240, 240, 255, 255) if 48 <= d < 54 else (40, 90, 200, 255)
draw(21, logo)

# Play: a green disc with a white arrow pointing right, 128x128.
def play(x, y):
    if not disc(x, y): return None
    arrow = x + 0.5 >= 44 and abs(y + 0.5 - 64) <= 0.6 * (92.5 - (x + 0.5))
    return (255, 255, 255, 255) if arrow else (40, 170, 70, 255)
draw(22, play)

# Garden: an orange disc with a white cube seen from above a corner, 128x128.
def inside_polygon(points, x, y):
    inside = False
    for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
        if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
            inside = not inside
    return inside
TOP = [(64, 30), (94, 46), (64, 62), (34, 46)]
LEFT = [(34, 46), (64, 62), (64, 98), (34, 82)]
RIGHT = [(64, 62), (94, 46), (94, 82), (64, 98)]
def garden(x, y):
    a = cover(lambda u, v: (u - 64) ** 2 + (v - 64) ** 2 <= 60 * 60, x, y)
    if a == 0: return None
    color = (240, 140, 40)
    for face, shade in ((TOP, (255, 255, 255)), (LEFT, (225, 225, 235)), (RIGHT, (195, 195, 210))):
        if cover(lambda u, v: inside_polygon(face, u, v), x, y) > 0.5: color = shade
    return (*color, int(255 * a))
draw(23, garden)

# Hero: a rounded purple block with two eyes, 64x64.
def hero_shape(x, y):
    cx, cy, r = 32, 32, 10
    dx = max(abs(x - cx) - (28 - r), 0); dy = max(abs(y - cy) - (28 - r), 0)
    return dx * dx + dy * dy <= r * r
def eye(x, y):
    return any((x - ex) ** 2 + (y - 24) ** 2 <= 36 for ex in (22, 42))
def pupil(x, y):
    return any((x - ex) ** 2 + (y - 25) ** 2 <= 9 for ex in (24, 44))
def hero(x, y):
    a = cover(hero_shape, x, y)
    if a == 0: return None
    color = (130, 70, 200)
    if cover(pupil, x, y) > 0.5: color = (30, 20, 40)
    elif cover(eye, x, y) > 0.5: color = (250, 250, 250)
    return (*color, int(255 * a))
draw(24, hero)

# Coin: a gold disc with a lighter inner ring, 48x48.
def coin(x, y):
    a = cover(lambda u, v: (u - 24) ** 2 + (v - 24) ** 2 <= 22 * 22, x, y)
    if a == 0: return None
    d = math.hypot(x + 0.5 - 24, y + 0.5 - 24)
    color = (250, 215, 60) if d < 14 or d > 17 else (255, 240, 150)
    if d > 20: color = (200, 150, 20)
    return (*color, int(255 * a))
draw(25, coin)

# Ground: a block of earth under a band of grass, 64x64; the same in every
# column, so the world stretches it sideways to any width.
def ground(x, y):
    if y < 4: color = (120, 200, 90)
    elif y < 14: color = (70, 160, 60)
    elif y < 17: color = (60, 120, 45)
    else:
        shade = 8 if (y // 10) % 2 else 0
        color = (130 - shade, 90 - shade, 55 - shade)
    return (*color, 255)
draw(26, ground)

# Heart: a red heart with a light spot, 32x32 (the lives of the head-up
# display). The curve reaches 1.14 sideways, 1.24 up and 1 down from its
# centre: at 12.5 pixels a unit it keeps 1.7 pixels clear of every side.
HEART_SCALE, HEART_X, HEART_Y = 12.5, 16.0, 17.5
def heart_shape(x, y):
    u, v = (x - HEART_X) / HEART_SCALE, (HEART_Y - y) / HEART_SCALE
    return (u * u + v * v - 1) ** 3 - u * u * v * v * v <= 0
def heart(x, y):
    a = cover(heart_shape, x, y)
    if a == 0: return None
    color = (255, 150, 160) if (x - 10) ** 2 + (y - 11) ** 2 <= 9 else (220, 40, 60)
    return (*color, int(255 * a))
draw(27, heart)

# Pause: two white bars on a dark rounded square, 48x48 (the 3D scene's
# head-up display).
def rounded(x, y):
    dx = max(abs(x - 24) - 14, 0); dy = max(abs(y - 24) - 14, 0)
    return dx * dx + dy * dy <= 100
def bars(x, y):
    return 12 <= y < 36 and (14 <= x < 21 or 27 <= x < 34)
def pause(x, y):
    a = cover(rounded, x, y)
    if a == 0: return None
    color = (255, 255, 255) if cover(bars, x, y) > 0.5 else (40, 50, 70)
    return (*color, int(255 * a))
draw(28, pause)

def write_plist(path, frames):
    out = ['<?xml version="1.0" encoding="UTF-8"?>', '<plist version="1.0">', '<dict>',
           '  <key>frames</key>', '  <dict>']
    for sprite, (x, y, w, h) in sorted(frames.items()):
        out += ['    <key>VxModelSprite_ID%d</key>' % sprite, '    <dict>',
                '      <key>frame</key><string>{{%d,%d},{%d,%d}}</string>' % (x, y, w, h),
                '      <key>offset</key><string>{0,0}</string>',
                '      <key>rotated</key><false/>',
                '      <key>sourceSize</key><string>{%d,%d}</string>' % (w, h), '    </dict>']
    out += ['  </dict>', '  <key>metadata</key>', '  <dict>',
            '    <key>format</key><integer>2</integer>',
            '    <key>textureFileName</key><string>atlas_ID10.png</string>', '  </dict>', '</dict>', '</plist>']
    open(path, 'w').write('\n'.join(out) + '\n')

write_png(sample_folder + '/atlas.png', W, H, rows)
write_plist(sample_folder + '/atlas.plist', FRAMES)

# The minimal game's atlas: the Play frame alone, under the same sprite id.
px, py, pw, ph = FRAMES[22]
write_png(minimal_folder + '/atlas.png', pw, ph, [r[px * 4:(px + pw) * 4] for r in rows[py:py + ph]])
write_plist(minimal_folder + '/atlas.plist', {22: (0, 0, pw, ph)})

# The font: 5 by 7 cell glyphs drawn 4 pixels a cell, white with a dark
# edge so that they read on the black menu and on the grass alike; 2
# transparent pixels part each glyph's rectangle from the next.
GLYPHS = {
    'A': ".###.#...##...#######...##...##...#", 'B': "####.#...##...#####.#...##...#####.",
    'C': ".#####....#....#....#....#.....####", 'D': "####.#...##...##...##...##...#####.",
    'E': "######....#....####.#....#....#####", 'F': "######....#....####.#....#....#....",
    'G': ".#####....#....#..###...##...#.####", 'H': "#...##...##...#######...##...##...#",
    'I': "#####..#....#....#....#....#..#####", 'J': "..###...#....#....#....#.#..#..##..",
    'K': "#...##..#.#.#..##...#.#..#..#.#...#", 'L': "#....#....#....#....#....#....#####",
    'M': "#...###.###.#.##...##...##...##...#", 'N': "#...###..##.#.##..###...##...##...#",
    'O': ".###.#...##...##...##...##...#.###.", 'P': "####.#...##...#####.#....#....#....",
    'Q': ".###.#...##...##...##.#.##..#..##.#", 'R': "####.#...##...#####.#.#..#..#.#...#",
    'S': ".#####....#.....###.....#....#####.", 'T': "#####..#....#....#....#....#....#..",
    'U': "#...##...##...##...##...##...#.###.", 'V': "#...##...##...##...##...#.#.#...#..",
    'W': "#...##...##...##.#.##.#.##.#.#.#.#.", 'X': "#...##...#.#.#...#...#.#.#...##...#",
    'Y': "#...##...#.#.#...#....#....#....#..", 'Z': "#####....#...#...#...#...#....#####",
    '0': ".###.#...##..###.#.###..##...#.###.", '1': "..#...##....#....#....#....#...###.",
    '2': ".###.#...#....#...#...#...#...#####", '3': "####.....#....#.###.....#....#####.",
    '4': "#...##...##...######....#....#....#", '5': "######....####.....#....##...#.###.",
    '6': ".###.#....#....####.#...##...#.###.", '7': "#####....#...#...#...#....#....#...",
    '8': ".###.#...##...#.###.#...##...#.###.", '9': ".###.#...##...#.####....#....#.###.",
    ':': "......##...##........##...##.......", '!': "..#....#....#....#....#.........#..",
    '-': "................###................", '.': "..............................##...",
    '+': ".......#....#..#####..#....#.......",
}
CELL, GW, GH = 4, 5, 7
CW, CH = GW * CELL + 2, GH * CELL + 2
order = [' '] + sorted(GLYPHS)
columns = 16
FW = columns * (CW + GAP) - GAP
FH = ((len(order) + columns - 1) // columns) * (CH + GAP) - GAP
page = [bytearray(FW * 4) for _ in range(FH)]
lines = []
for i, ch in enumerate(order):
    gx, gy = (i % columns) * (CW + GAP), (i // columns) * (CH + GAP)
    bits = GLYPHS.get(ch, '.' * 35).ljust(35, '.')[:35]
    ink = lambda cx, cy: 0 <= cx < GW and 0 <= cy < GH and bits[cy * GW + cx] == '#'
    for y in range(CH):
        for x in range(CW):
            cx, cy = (x - 1) // CELL, (y - 1) // CELL
            inside = 1 <= x < CW - 1 and 1 <= y < CH - 1 and ink(cx, cy)
            edge = not inside and any(ink((x - 1 + dx) // CELL, (y - 1 + dy) // CELL)
                                      for dx in (-1, 0, 1) for dy in (-1, 0, 1)
                                      if 1 <= x + dx < CW - 1 and 1 <= y + dy < CH - 1)
            if inside: page[gy + y][(gx + x) * 4:(gx + x) * 4 + 4] = bytes((255, 255, 255, 255))
            elif edge: page[gy + y][(gx + x) * 4:(gx + x) * 4 + 4] = bytes((30, 20, 40, 255))
    lines.append('char id=%d x=%d y=%d width=%d height=%d xoffset=0 yoffset=0 xadvance=%d page=0 chnl=15'
                 % (ord(ch), gx, gy, CW, CH, CW + 2))
for folder in (sample_folder, minimal_folder):
    write_png(folder + '/font.png', FW, FH, page)
    with open(folder + '/font.fnt', 'w') as out:
        out.write('info face="VX Sample" size=%d\n' % CH)
        out.write('common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1\n' % (CH + 4, CH, FW, FH))
        # The player finds the page beside the description under the font model's id.
        out.write('page id=0 file="VxModelFont_ID90.png"\n')
        out.write('chars count=%d\n' % len(order))
        out.write('\n'.join(lines) + '\n')
