#!/usr/bin/env python3
"""Draws qarvel.ico: one 32 x 32 image at 32 bits per pixel with its 1-bit mask.

Two sheets of a feed, the front one cut in two by a dashed line. Run it from
this folder to remake the icon after changing the drawing.
"""
import struct

SIZE = 32
CLEAR = (0, 0, 0, 0)
EDGE = (70, 78, 92, 255)
PAPER = (252, 252, 248, 255)
BACK = (214, 222, 232, 255)
TEXT = (150, 160, 176, 255)
CUT = (226, 110, 24, 255)


def draw():
    image = [[CLEAR] * SIZE for _ in range(SIZE)]

    def sheet(left, top, right, bottom, fill):
        for y in range(top, bottom + 1):
            for x in range(left, right + 1):
                border = x in (left, right) or y in (top, bottom)
                image[y][x] = EDGE if border else fill

    sheet(9, 2, 28, 25, BACK)  # the sheet behind
    sheet(4, 6, 23, 29, PAPER)  # the sheet in front
    for y in (10, 13, 22, 25):  # its lines of text
        for x in range(7, 21):
            image[y][x] = TEXT
    for x in range(2, 26):  # the cut between the two parts
        if x % 4 != 3:
            image[17][x] = CUT
            image[18][x] = CUT
    return image


def ico(image):
    # Rows go bottom-up in the bitmap, blue green red alpha per pixel.
    pixels = b"".join(
        struct.pack("<4B", b, g, r, a) for row in reversed(image) for (r, g, b, a) in row
    )
    mask = bytearray()
    for row in reversed(image):
        bits = 0
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits |= 1 << (31 - x)
        mask += struct.pack(">I", bits)  # 32 pixels make one 4-byte row
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 32, 0,
                         len(pixels) + len(mask), 0, 0, 0, 0)
    image_data = header + pixels + bytes(mask)
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, len(image_data), 6 + 16)
    return directory + entry + image_data


if __name__ == "__main__":
    with open("qarvel.ico", "wb") as out:
        out.write(ico(draw()))
