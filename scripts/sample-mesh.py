#!/usr/bin/env python3
# Writes the sample game's cube mesh (side 1, centred on the origin, one
# normal and texture square per face) as a mesh pack: one MessagePack map of
# "buffers" (the vertex floats and the 16-bit indices, little-endian) and
# "attributes" (position, normal and texture coordinate of each vertex, then
# the index buffer). Standard library only.
#   python3 scripts/sample-mesh.py games/sample/cube.pack_mesh
import argparse, struct

arguments = argparse.ArgumentParser(description="Writes the sample game's cube mesh as a mesh pack.")
arguments.add_argument('OUTPUT', help='the mesh pack file to write, e.g. games/sample/cube.pack_mesh')
output_path = arguments.parse_args().OUTPUT

def pack(value):
    # The few MessagePack kinds a mesh pack needs.
    if isinstance(value, dict):
        assert len(value) < 16
        return bytes([0x80 | len(value)]) + b''.join(pack(k) + pack(v) for k, v in value.items())
    if isinstance(value, list):
        assert len(value) < 16
        return bytes([0x90 | len(value)]) + b''.join(pack(v) for v in value)
    if isinstance(value, str):
        data = value.encode()
        assert len(data) < 32
        return bytes([0xa0 | len(data)]) + data
    if isinstance(value, bytes):
        return b'\xc6' + struct.pack('>I', len(value)) + value
    if isinstance(value, int):
        assert 0 <= value < 128
        return bytes([value])
    raise TypeError(value)

# Each face: its normal and two axes along it, so that the corners
# n/2 ± u/2 ± v/2 run counter-clockwise seen from outside.
FACES = [((1, 0, 0), (0, 0, -1), (0, 1, 0)), ((-1, 0, 0), (0, 0, 1), (0, 1, 0)),
         ((0, 1, 0), (1, 0, 0), (0, 0, -1)), ((0, -1, 0), (1, 0, 0), (0, 0, 1)),
         ((0, 0, 1), (1, 0, 0), (0, 1, 0)), ((0, 0, -1), (-1, 0, 0), (0, 1, 0))]
vertices, indices = [], []
for n, u, v in FACES:
    base = len(vertices) // 8
    for su, sv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
        position = [0.5 * (n[i] + su * u[i] + sv * v[i]) for i in range(3)]
        vertices += position + list(n) + [(su + 1) / 2, (1 - sv) / 2]
    indices += [base, base + 1, base + 2, base, base + 2, base + 3]

mesh = {
    'buffers': [{'data': struct.pack('<%df' % len(vertices), *vertices)},
                {'data': struct.pack('<%dH' % len(indices), *indices)}],
    'attributes': [{'type': 0, 'buffer': 0, 'name': 'vertexPosition', 'vertexSize': 3},
                   {'type': 0, 'buffer': 0, 'name': 'vertexNormal', 'vertexSize': 3},
                   {'type': 0, 'buffer': 0, 'name': 'vertexTexCoord', 'vertexSize': 2},
                   {'type': 1, 'buffer': 1}],
}
with open(output_path, 'wb') as out:
    out.write(pack(mesh))
