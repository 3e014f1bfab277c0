#!/usr/bin/env python3
"""Draws the simple line icons of the user interface (our own placeholder
artwork) into resources/images, each at 1x and @2x. Run it again after
changing a drawing; the PNGs are committed."""
import math
import os
import struct
import sys
import zlib


def write_png(path, w, h, pixel):
    raw = bytearray()
    for y in range(h):
        raw.append(0)
        for x in range(w):
            raw.extend(pixel(x, y))

    def chunk(tag, data):
        body = struct.pack('>I', len(data)) + tag + data
        return body + struct.pack('>I', zlib.crc32(tag + data) & 0xffffffff)

    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n'
                + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
                + chunk(b'IDAT', zlib.compress(bytes(raw), 9))
                + chunk(b'IEND', b''))


def seg(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


LW = 0.07


def shape(kind, u, v):
    """True where the icon is drawn, in unit coordinates."""
    if kind == 'close':
        return seg(u, v, .25, .25, .75, .75) < LW or seg(u, v, .75, .25, .25, .75) < LW
    if kind == 'down':
        return seg(u, v, .28, .40, .50, .62) < LW or seg(u, v, .50, .62, .72, .40) < LW
    if kind == 'next':
        return seg(u, v, .40, .28, .62, .50) < LW or seg(u, v, .62, .50, .40, .72) < LW
    if kind == 'prev':
        return seg(u, v, .60, .28, .38, .50) < LW or seg(u, v, .38, .50, .60, .72) < LW
    if kind == 'check':
        return seg(u, v, .22, .52, .42, .72) < LW or seg(u, v, .42, .72, .78, .30) < LW
    if kind in ('eye', 'eye_off'):
        lens = abs(math.hypot(u - .5, (v - .5) * 2.0) - .36) < LW * 1.2
        pupil = math.hypot(u - .5, v - .5) < .11
        slash = kind == 'eye_off' and seg(u, v, .2, .8, .8, .2) < LW
        return lens or pupil or slash
    if kind == 'tips':
        ring = abs(math.hypot(u - .5, v - .5) - .36) < LW
        stem = seg(u, v, .5, .45, .5, .68) < LW
        dot = math.hypot(u - .5, v - .32) < .06
        return ring or stem or dot
    if kind == 'search':
        return abs(math.hypot(u - .43, v - .43) - .22) < LW or seg(u, v, .60, .60, .80, .80) < LW
    if kind == 'store':
        body = .25 < u < .75 and .30 < v < .74 and (abs(u - .25) < LW or abs(u - .75) < LW)
        rims = any(abs(math.hypot((u - .5) / .25, (v - y) / .09) - 1) < .28 for y in (.30, .52, .74))
        return body or rims
    if kind == 'min':
        return seg(u, v, .22, .55, .78, .55) < LW
    if kind == 'quit':
        r = math.hypot(u - .5, v - .54)
        angle = math.degrees(math.atan2(u - .5, -(v - .54)))
        return (abs(r - .3) < LW and abs(angle) > 35) or seg(u, v, .5, .16, .5, .5) < LW
    if kind == 'user':
        return math.hypot(u - .5, v - .34) < .17 or (math.hypot(u - .5, v - .98) < .42 and v < .86)
    if kind == 'add':
        return seg(u, v, .5, .22, .5, .78) < LW or seg(u, v, .22, .5, .78, .5) < LW
    if kind == 'delete':
        box = .30 < u < .70 and .32 < v < .80 and (abs(u - .30) < LW or abs(u - .70) < LW or abs(v - .80) < LW)
        return box or seg(u, v, .22, .30, .78, .30) < LW or seg(u, v, .42, .20, .58, .20) < LW
    if kind == 'modify':
        return seg(u, v, .25, .75, .70, .30) < LW * 1.5 or seg(u, v, .22, .80, .78, .80) < LW
    raise ValueError(kind)


def line_icon(kind, colour):
    def draw(size):
        def pixel(x, y):
            on = shape(kind, (x + .5) / size, (y + .5) / size)
            return (*colour, 255 if on else 0)
        return pixel
    return draw


def app_logo(size):
    c = size / 2

    def pixel(x, y):
        d = math.hypot(x + .5 - c, y + .5 - c)
        if d >= size * .46:
            return (0, 0, 0, 0)
        if d < size * .12:
            return (20, 40, 60, 255)
        if math.hypot(x + .5 - c, (y + .5 - c) * 1.8) < size * .30:
            return (240, 250, 252, 255)
        return (0, 150, 160, 255)
    return pixel


WHITE = (255, 255, 255)
GREY = (110, 120, 130)
ICONS = {
    'icon_btn_close': (24, line_icon('close', GREY)),
    'icon_checkbox_down': (16, line_icon('check', WHITE)),
    'icon_login_down_arrow': (16, line_icon('down', GREY)),
    'icon_login_eye': (20, line_icon('eye', GREY)),
    'icon_login_eye_off': (20, line_icon('eye_off', GREY)),
    'icon_login_tips': (16, line_icon('tips', GREY)),
    'icon_main_search': (16, line_icon('search', WHITE)),
    'icon_main_store': (20, line_icon('store', WHITE)),
    'icon_next': (16, line_icon('next', GREY)),
    'icon_prev': (16, line_icon('prev', GREY)),
    'icon_patient_add': (20, line_icon('add', GREY)),
    'icon_patient_delete': (20, line_icon('delete', GREY)),
    'icon_patient_modify': (20, line_icon('modify', GREY)),
    'icon_patient_search': (20, line_icon('search', GREY)),
    'icon_main_close': (24, line_icon('close', WHITE)),
    'icon_main_min': (24, line_icon('min', WHITE)),
    'icon_main_quit': (24, line_icon('quit', WHITE)),
    'icon_main_user': (24, line_icon('user', WHITE)),
    'icon_main_user_disabled': (24, line_icon('user', (170, 190, 210))),
    'icon_app_theme': (80, app_logo),
}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', 'resources', 'images')
    for name, (size, draw) in ICONS.items():
        for scale, suffix in ((1, ''), (2, '@2x')):
            s = size * scale
            write_png(os.path.join(out, f'{name}{suffix}.png'), s, s, draw(s))


if __name__ == '__main__':
    main()
