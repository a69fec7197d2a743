#!/usr/bin/env python3
# Draws the sample game's frames (the menu's Garden button beside its logo
# and Play frames; a hero, a coin, a ground block, a heart and a pause button
# in the 64 rows below) into games/sample/atlas.png, and writes the game's bitmap font (a BMFont text
# description and its page picture, upper-case letters, digits and a few
# signs) beside it as font.fnt and font.png.
#   python3 scripts/sample-atlas.py games/sample/atlas.png games/sample/atlas.png
import struct, zlib, sys, math

def read_png(path):
    data = open(path, 'rb').read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n'
    pos, idat, w, h = 8, b'', 0, 0
    while pos < len(data):
        n, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b'IHDR':
            w, h, depth, color = struct.unpack('>IIBB', body[:10])
            assert depth == 8 and color == 6
        elif kind == b'IDAT':
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = w * 4
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(h):
        f = raw[i]; line = bytearray(raw[i + 1:i + 1 + stride]); i += 1 + stride
        for x in range(stride):
            a = line[x - 4] if x >= 4 else 0
            b = prev[x]
            c = prev[x - 4] if x >= 4 else 0
            if f == 1: line[x] = (line[x] + a) & 255
            elif f == 2: line[x] = (line[x] + b) & 255
            elif f == 3: line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c; pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line); prev = line
    return w, h, rows

def write_png(path, w, h, rows):
    raw = b''.join(b'\x00' + bytes(r) for r in rows)
    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff)
    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
    open(path, 'wb').write(png)

src = sys.argv[1]
w, h, rows = read_png(src)
# The menu's logo and Play frames are the top 128 rows' first 256 columns;
# the rest is drawn here.
assert w == 384 and h in (128, 192)
H = 192
rows = rows[:128] + [bytearray(w * 4) for _ in range(H - 128)]
for y in range(128):
    rows[y][256 * 4:] = bytearray(128 * 4)

def put(x, y, rgba):
    rows[y][x * 4:x * 4 + 4] = bytes(rgba)

def cover(inside, px, py, samples=4):
    # Antialiased coverage of a shape test at pixel (px, py).
    n = 0
    for sy in range(samples):
        for sx in range(samples):
            if inside(px + (sx + 0.5) / samples, py + (sy + 0.5) / samples):
                n += 1
    return n / (samples * samples)

# Garden button: an orange disc with a white cube seen from above a corner,
# 128x128 at (256, 0), beside the Play frame.
def inside_polygon(points, x, y):
    inside = False
    for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
        if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
            inside = not inside
    return inside
TOP = [(64, 30), (94, 46), (64, 62), (34, 46)]
LEFT = [(34, 46), (64, 62), (64, 98), (34, 82)]
RIGHT = [(64, 62), (94, 46), (94, 82), (64, 98)]
for y in range(128):
    for x in range(128):
        a = cover(lambda u, v: (u - 64) ** 2 + (v - 64) ** 2 <= 60 * 60, x, y)
        if a == 0: continue
        color = (240, 140, 40)
        for face, shade in ((TOP, (255, 255, 255)), (LEFT, (225, 225, 235)), (RIGHT, (195, 195, 210))):
            if cover(lambda u, v: inside_polygon(face, u, v), x, y) > 0.5: color = shade
        put(256 + x, y, (*color, int(255 * a)))

# Hero: a rounded purple block with two eyes, 64x64 at (0, 128).
def hero(x, y):
    cx, cy, r = 32, 32, 10
    dx = max(abs(x - cx) - (28 - r), 0); dy = max(abs(y - cy) - (28 - r), 0)
    return dx * dx + dy * dy <= r * r
def eye(x, y):
    return any((x - ex) ** 2 + (y - 24) ** 2 <= 36 for ex in (22, 42))
def pupil(x, y):
    return any((x - ex) ** 2 + (y - 25) ** 2 <= 9 for ex in (24, 44))
for y in range(64):
    for x in range(64):
        a = cover(hero, x, y)
        if a == 0: continue
        color = (130, 70, 200)
        if cover(pupil, x, y) > 0.5: color = (30, 20, 40)
        elif cover(eye, x, y) > 0.5: color = (250, 250, 250)
        put(x, 128 + y, (*color, int(255 * a)))

# Coin: a gold disc with a lighter inner ring, 48x48 at (64, 128).
for y in range(48):
    for x in range(48):
        a = cover(lambda u, v: (u - 24) ** 2 + (v - 24) ** 2 <= 22 * 22, x, y)
        if a == 0: continue
        d = math.hypot(x + 0.5 - 24, y + 0.5 - 24)
        color = (250, 215, 60) if d < 14 or d > 17 else (255, 240, 150)
        if d > 20: color = (200, 150, 20)
        put(64 + x, 128 + y, (*color, int(255 * a)))

# Ground: a block of earth under a band of grass, 64x64 at (128, 128); the
# same in every column, so the world stretches it sideways to any width.
for y in range(64):
    if y < 4: color = (120, 200, 90)
    elif y < 14: color = (70, 160, 60)
    elif y < 17: color = (60, 120, 45)
    else:
        shade = 8 if (y // 10) % 2 else 0
        color = (130 - shade, 90 - shade, 55 - shade)
    for x in range(64):
        put(128 + x, 128 + y, (*color, 255))

# Heart: a red heart with a light spot, 32x32 at (192, 128) (the lives of
# the head-up display).
def heart(x, y):
    u, v = (x - 16) / 13.0, (12 - y) / 13.0
    return (u * u + v * v - 1) ** 3 - u * u * v * v * v <= 0
for y in range(32):
    for x in range(32):
        a = cover(heart, x, y)
        if a == 0: continue
        color = (255, 150, 160) if (x - 10) ** 2 + (y - 10) ** 2 <= 9 else (220, 40, 60)
        put(192 + x, 128 + y, (*color, int(255 * a)))

# Pause: two white bars on a dark rounded square, 48x48 at (224, 128) (the
# 3D scene's head-up display).
def rounded(x, y):
    dx = max(abs(x - 24) - 14, 0); dy = max(abs(y - 24) - 14, 0)
    return dx * dx + dy * dy <= 100
def bars(x, y):
    return 12 <= y < 36 and (14 <= x < 21 or 27 <= x < 34)
for y in range(48):
    for x in range(48):
        a = cover(rounded, x, y)
        if a == 0: continue
        color = (255, 255, 255) if cover(bars, x, y) > 0.5 else (40, 50, 70)
        put(224 + x, 128 + y, (*color, int(255 * a)))

write_png(sys.argv[2], w, H, rows)

# The font: 5 by 7 cell glyphs drawn 4 pixels a cell, white with a dark
# edge so that they read on the black menu and on the grass alike.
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
FW = columns * CW
FH = ((len(order) + columns - 1) // columns) * CH
page = [bytearray(FW * 4) for _ in range(FH)]
lines = []
for i, ch in enumerate(order):
    gx, gy = (i % columns) * CW, (i // columns) * CH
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
folder = sys.argv[2].rsplit('/', 1)[0] if '/' in sys.argv[2] else '.'
write_png(folder + '/font.png', FW, FH, page)
with open(folder + '/font.fnt', 'w') as out:
    out.write('info face="VX Sample" size=%d\n' % CH)
    out.write('common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1\n' % (CH + 4, CH, FW, FH))
    # The player finds the page beside the description under the font model's id.
    out.write('page id=0 file="VxModelFont_ID90.png"\n')
    out.write('chars count=%d\n' % len(order))
    out.write('\n'.join(lines) + '\n')
