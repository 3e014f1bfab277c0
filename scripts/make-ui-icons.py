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


def ring(u, v, cx, cy, r, w=LW):
    return abs(math.hypot(u - cx, v - cy) - r) < w


def box(u, v, x0, y0, x1, y1, w=LW):
    inside = x0 - w < u < x1 + w and y0 - w < v < y1 + w
    near = abs(u - x0) < w or abs(u - x1) < w or abs(v - y0) < w or abs(v - y1) < w
    return inside and near and (x0 - w < u < x1 + w) and (y0 - w < v < y1 + w)


def triangle(u, v, a, b, c):
    def side(p, q):
        return (u - q[0]) * (p[1] - q[1]) - (p[0] - q[0]) * (v - q[1])
    d1, d2, d3 = side(a, b), side(b, c), side(c, a)
    return not ((d1 < 0 or d2 < 0 or d3 < 0) and (d1 > 0 or d2 > 0 or d3 > 0))


def feature_shape(kind, u, v):
    """The dashboard and preferences artwork, in unit coordinates."""
    if kind == 'person_add':
        head = ring(u, v, .40, .30, .14)
        body = ring(u, v, .40, .86, .32) and v < .78
        plus = seg(u, v, .80, .55, .80, .85) < LW * .7 or seg(u, v, .65, .70, .95, .70) < LW * .7
        return head or body or plus
    if kind == 'patient_list':
        board = box(u, v, .18, .16, .82, .90)
        clip = box(u, v, .36, .08, .64, .20)
        lines = any(seg(u, v, .32, y, .68, y) < LW * .7 for y in (.40, .56, .72))
        return board or clip or lines
    if kind == 'camera':
        body = box(u, v, .10, .30, .90, .84)
        lens = ring(u, v, .50, .57, .17)
        bump = box(u, v, .34, .18, .62, .30)
        return body or lens or bump
    if kind == 'tutorial':
        return box(u, v, .08, .14, .92, .86) or triangle(u, v, (.40, .32), (.40, .68), (.68, .50))
    if kind == 'server':
        return (box(u, v, .14, .12, .86, .44) or box(u, v, .14, .56, .86, .88)
                or math.hypot(u - .30, v - .28) < .06 or math.hypot(u - .30, v - .72) < .06)
    if kind == 'update':
        r = math.hypot(u - .5, v - .5)
        angle = math.degrees(math.atan2(v - .5, u - .5))
        arc = abs(r - .30) < LW and not (-80 < angle < -20)
        head = triangle(u, v, (.62, .08), (.86, .26), (.58, .34))
        return arc or head
    if kind == 'gear':
        r = math.hypot(u - .5, v - .5)
        angle = math.atan2(v - .5, u - .5)
        teeth = .30 < r < .42 and math.cos(angle * 8) > .3
        return ring(u, v, .5, .5, .26) or teeth or ring(u, v, .5, .5, .10)
    if kind == 'speaker':
        cone = triangle(u, v, (.14, .50), (.48, .16), (.48, .84)) and u > .14
        box_part = .14 < u < .30 and .36 < v < .64
        waves = (ring(u, v, .48, .5, .18) or ring(u, v, .48, .5, .32)) and u > .58
        return cone or box_part or waves
    if kind == 'image':
        frame = box(u, v, .10, .18, .90, .82)
        hill = triangle(u, v, (.16, .76), (.42, .44), (.66, .76))
        hill2 = triangle(u, v, (.50, .76), (.66, .56), (.84, .76))
        sun = math.hypot(u - .70, v - .36) < .08
        return frame or hill or hill2 or sun
    if kind == 'export':
        arrow = seg(u, v, .5, .12, .5, .60) < LW or seg(u, v, .32, .44, .5, .62) < LW or seg(u, v, .68, .44, .5, .62) < LW
        tray = seg(u, v, .16, .62, .16, .86) < LW or seg(u, v, .16, .86, .84, .86) < LW or seg(u, v, .84, .86, .84, .62) < LW
        return arrow or tray
    if kind == 'globe':
        outer = ring(u, v, .5, .5, .38)
        meridian = abs(math.hypot((u - .5) * 2.4, v - .5) - .38) < LW * 1.3
        lines = (seg(u, v, .14, .5, .86, .5) < LW * .8 or seg(u, v, .5, .12, .5, .88) < LW * .8)
        return outer or meridian or lines
    if kind == 'home':
        roof = seg(u, v, .12, .50, .50, .14) < LW or seg(u, v, .50, .14, .88, .50) < LW
        walls = seg(u, v, .24, .44, .24, .86) < LW or seg(u, v, .76, .44, .76, .86) < LW or seg(u, v, .24, .86, .76, .86) < LW
        door = box(u, v, .42, .62, .58, .86, LW * .7)
        return roof or walls or door
    if kind == 'monitors':
        return (box(u, v, .06, .20, .56, .60) or box(u, v, .44, .36, .94, .76)
                or seg(u, v, .60, .88, .78, .88) < LW or seg(u, v, .69, .76, .69, .88) < LW)
    if kind == 'mic':
        capsule = abs(math.hypot(u - .5, max(0.0, abs(v - .36) - .12)) - .14) < LW
        stand = ring(u, v, .5, .46, .28) and v > .50
        foot = seg(u, v, .5, .74, .5, .88) < LW or seg(u, v, .34, .88, .66, .88) < LW
        return capsule or stand or foot
    if kind == 'clock':
        return ring(u, v, .5, .5, .38) or seg(u, v, .5, .5, .5, .26) < LW or seg(u, v, .5, .5, .68, .60) < LW
    if kind == 'folder':
        return (seg(u, v, .10, .26, .40, .26) < LW or seg(u, v, .40, .26, .48, .36) < LW
                or box(u, v, .10, .36, .90, .82) or seg(u, v, .10, .26, .10, .36) < LW)
    if kind == 'eyes':
        return shape('eye', u, v)
    raise ValueError(kind)


def shape_icon(shape_of):
    """An icon maker of one shape set: kind and colour give a (width,
    height) drawing, the pixel on where the shape covers it."""
    def maker(kind, colour):
        def draw(w, h):
            def pixel(x, y):
                on = shape_of(kind, (x + .5) / w, (y + .5) / h)
                return (*colour, 255 if on else 0)
            return pixel
        return draw
    return maker


feature_icon = shape_icon(lambda kind, u, v: feature_shape(kind, u, v))


def tutorial_cover(hue):
    """A cover picture of a tutorial card: a soft two-tone gradient with a
    round play button in the middle."""
    top, bottom = hue

    def draw(w, h):
        def pixel(x, y):
            t = y / max(1, h - 1)
            r, g, b = (int(top[i] * (1 - t) + bottom[i] * t) for i in range(3))
            u, v = (x + .5) / w, (y + .5) / h
            d = math.hypot((u - .5) * w / h, v - .5)
            if d < .20:
                if triangle(u, v, (.5 - .05 * h / w * 1.4, .40), (.5 - .05 * h / w * 1.4, .60), (.5 + .09 * h / w * 1.4, .50)):
                    return (r, g, b, 255)
                return (255, 255, 255, 235)
            return (r, g, b, 255)
        return pixel
    return draw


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
    'icon_checkbox_down': (16, line_icon('down', GREY)),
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

DARK = (51, 51, 51)
BLUE = (25, 118, 185)
PREF = (80, 90, 100)
LIGHT_GREY = (170, 170, 170)
GREEN = (34, 160, 90)
# Artwork of other sizes than a square: (width, height, draw(w, h)).
SIZED_ICONS = {
    'icon_home_new_patient_black': (96, 96, feature_icon('person_add', DARK)),
    'icon_leading_patient': (64, 67, feature_icon('patient_list', DARK)),
    'icon_leading_capture': (72, 62, feature_icon('camera', DARK)),
    'icon_leading_tutorial': (24, 21, feature_icon('tutorial', BLUE)),
    'icon_leading_server': (26, 23, feature_icon('server', BLUE)),
    'icon_leading_server_gray': (26, 23, feature_icon('server', LIGHT_GREY)),
    'icon_leading_update': (20, 20, feature_icon('update', LIGHT_GREY)),
    'icon_leading_update_checked': (20, 20, feature_icon('update', GREEN)),
    'icon_pref_settings': (24, 24, feature_icon('gear', PREF)),
    'icon_pref_speaker': (24, 24, feature_icon('speaker', PREF)),
    'icon_pref_image': (24, 24, feature_icon('image', PREF)),
    'icon_pref_export': (24, 24, feature_icon('export', PREF)),
    'icon_pref_language': (24, 24, feature_icon('globe', PREF)),
    'icon_pref_home': (24, 24, feature_icon('home', PREF)),
    'icon_pref_monitors': (24, 24, feature_icon('monitors', PREF)),
    'icon_pref_mic': (24, 24, feature_icon('mic', PREF)),
    'icon_pref_time': (24, 24, feature_icon('clock', PREF)),
    'icon_pref_eyes': (24, 24, feature_icon('eyes', PREF)),
    'icon_pref_folder': (24, 24, feature_icon('folder', PREF)),
    'icon_pre_speaker': (20, 15, feature_icon('speaker', DARK)),
    'icon_pre_mic': (20, 25, feature_icon('mic', DARK)),
    'tutorial/tutorial_orvanta_data_sync': (240, 140, tutorial_cover(((49, 133, 199), (25, 80, 140)))),
    'tutorial/tutorial_eyelid_eversion': (240, 140, tutorial_cover(((0, 150, 160), (0, 95, 110)))),
    'tutorial/tutorial_orvanta_capture': (240, 140, tutorial_cover(((120, 110, 200), (70, 60, 150)))),
}


def eyelid_grade_picture(upper, grade):
    """A reference picture of a meibography grade: an infrared lid with its
    glands as bright stripes; the higher the grade, the more glands are gone
    (from the lid's far end inwards)."""
    dropout = (0.0, 0.15, 0.4, 0.65, 0.88)[grade]

    def draw(w, h):
        def pixel(x, y):
            u, v = (x + .5) / w, (y + .5) / h
            if not upper:
                v = 1.0 - v
            # The lid: a band whose free edge curves away from the lid margin.
            edge = .18 + .55 * (1 - (2 * u - 1) ** 2)
            if v > edge:
                return (22, 22, 26, 255)
            base = (92, 84, 88)
            glands = 16
            k = int(u * glands)
            centre = (k + .5) / glands
            gone = abs(centre - .5) * 2 > 1 - dropout * 1.15 or (k * 7919 % 100) / 100 < dropout * .6
            length = edge * (.55 + .35 * ((k * 31) % 7) / 6)
            on = not gone and abs(u - centre) < .012 + .006 * (1 - v / max(edge, 1e-3)) and v < length
            if on:
                return (235, 232, 226, 255)
            return (*base, 255)
        return pixel
    return draw


def grade_disc_icon(kind):
    """White marks for the black disc buttons of the grade panel: a row of
    graded bars to open the references, a chevron to close them."""
    def draw(w, h):
        def pixel(x, y):
            u, v = (x + .5) / w, (y + .5) / h
            if kind == 'expand':
                on = any(abs(u - (.22 + .14 * i)) < .045 and .78 - .12 * i < v < .82 for i in range(5))
            else:
                on = seg(u, v, .28, .40, .50, .62) < LW or seg(u, v, .50, .62, .72, .40) < LW
            return (255, 255, 255, 255 if on else 0)
        return pixel
    return draw


for _grade in range(5):
    SIZED_ICONS[f'eyelid_grade/grade_upper_{_grade}'] = (200, 100, eyelid_grade_picture(True, _grade))
    SIZED_ICONS[f'eyelid_grade/grade_lower_{_grade}'] = (200, 100, eyelid_grade_picture(False, _grade))
SIZED_ICONS['eyelid_grade/icon_grade_expand'] = (24, 24, grade_disc_icon('expand'))
SIZED_ICONS['eyelid_grade/icon_grade_collapse'] = (24, 24, grade_disc_icon('collapse'))


def toolbar_shape(kind, u, v):
    """The media tool bar's artwork, in unit coordinates."""
    w = LW * 1.4
    if kind == 'camera':
        return box(u, v, .12, .30, .88, .82, w) or ring(u, v, .50, .56, .16, w) or box(u, v, .36, .18, .60, .30, w)
    if kind == 'record':
        return ring(u, v, .50, .50, .36, w * .8) or math.hypot(u - .5, v - .5) < .22
    if kind == 'dot':
        return math.hypot(u - .5, v - .5) < .30
    if kind == 'light':
        return ring(u, v, .50, .42, .24, w * .7) or box(u, v, .42, .68, .58, .84, w * .6)
    if kind == 'play':
        return triangle(u, v, (.32, .22), (.32, .78), (.78, .50))
    if kind == 'pause':
        return (.28 < u < .42 or .58 < u < .72) and .22 < v < .78
    if kind == 'speaker':
        return box(u, v, .14, .36, .32, .64, w) or triangle(u, v, (.32, .36), (.32, .64), (.62, .14)) \
            or triangle(u, v, (.32, .64), (.62, .86), (.62, .14)) or ring(u, v, .62, .50, .28, w * .6) and u > .78
    if kind == 'clock':
        return ring(u, v, .5, .5, .38, w) or seg(u, v, .5, .5, .5, .24) < w or seg(u, v, .5, .5, .70, .5) < w
    if kind == 'save':
        return box(u, v, .16, .16, .84, .84, w) or box(u, v, .32, .16, .68, .40, w * .8)
    if kind == 'move':
        return seg(u, v, .5, .08, .5, .92) < w or seg(u, v, .08, .5, .92, .5) < w \
            or seg(u, v, .5, .08, .38, .22) < w or seg(u, v, .5, .08, .62, .22) < w \
            or seg(u, v, .5, .92, .38, .78) < w or seg(u, v, .5, .92, .62, .78) < w
    if kind == 'arrow':
        return seg(u, v, .12, .88, .88, .12) < w or triangle(u, v, (.92, .08), (.56, .16), (.84, .44))
    if kind == 'line':
        return seg(u, v, .06, .5, .94, .5) < .18
    if kind == 'rect':
        return box(u, v, .10, .12, .90, .88, w)
    if kind == 'ellipse':
        return abs(math.hypot((u - .5) / .42, (v - .5) / .40) - 1) < .14
    if kind == 'text':
        return seg(u, v, .20, .18, .80, .18) < w or seg(u, v, .50, .18, .50, .86) < w
    if kind == 'eraser':
        return box(u, v, .16, .34, .84, .70, w) or (.16 < u < .44 and .34 < v < .70)
    if kind == 'pencil':
        return seg(u, v, .78, .10, .30, .76) < w * 1.6 or triangle(u, v, (.22, .70), (.36, .82), (.14, .92))
    if kind == 'angle':
        return seg(u, v, .14, .84, .86, .84) < w or seg(u, v, .14, .84, .70, .18) < w or ring(u, v, .14, .84, .34, w * .7) and u > .30 and v < .84
    if kind == 'ruler':
        ticks = any(abs(u - t) < .03 and v < .62 for t in (.2, .35, .5, .65, .8))
        return box(u, v, .04, .16, .96, .84, .10) or ticks
    if kind in ('undo', 'redo'):
        uu = u if kind == 'undo' else 1 - u
        return (ring(uu, v, .56, .58, .28, w) and v < .86 and not (uu < .4 and v > .58)) \
            or triangle(uu, v, (.16, .40), (.40, .26), (.40, .58))
    if kind == 'link':
        return ring(u, v, .38, .50, .20, w) or ring(u, v, .62, .50, .20, w)
    if kind == 'grid11':
        return box(u, v, .10, .24, .46, .76, w) or box(u, v, .54, .24, .90, .76, w)
    if kind == 'grid22':
        return any(box(u, v, x, y, x + .34, y + .34, w) for x in (.10, .56) for y in (.10, .56))
    if kind == 'compare':
        return box(u, v, .08, .20, .46, .80, w) or box(u, v, .54, .20, .92, .80, w) or seg(u, v, .5, .08, .5, .92) < w * .6
    if kind in ('upload', 'download'):
        vv = v if kind == 'upload' else 1 - v
        base = seg(u, v, .16, .88, .84, .88) < w
        shaft = seg(u, vv, .5, .16, .5, .70) < w
        head = seg(u, vv, .5, .16, .28, .38) < w or seg(u, vv, .5, .16, .72, .38) < w
        return base or shaft or head
    raise ValueError(kind)


def toolbar_icon(kind, colour):
    def draw(w, h):
        def pixel(x, y):
            on = toolbar_shape(kind, (x + .5) / w, (y + .5) / h)
            return (*colour, 255 if on else 0)
        return pixel
    return draw


TOOL = (70, 80, 90)
TOOL_ON = (0, 120, 212)
RECORD = (220, 50, 40)
ORANGE = (240, 131, 26)
for _name, _kind, _w, _h in (
        ('icon_capture_img', 'camera', 32, 32), ('icon_capture_record', 'record', 42, 25),
        ('icon_capture_time', 'clock', 25, 25), ('icon_move', 'move', 15, 20), ('icon_arrow', 'arrow', 25, 20),
        ('icon_line', 'line', 42, 10), ('icon_rect', 'rect', 30, 20), ('icon_circle', 'ellipse', 35, 20),
        ('icon_text', 'text', 24, 24), ('icon_eraser', 'eraser', 24, 24), ('icon_color', 'pencil', 16, 20),
        ('icon_jiaodu', 'angle', 24, 24), ('icon_chizi', 'ruler', 35, 10), ('icon_compare_link', 'link', 24, 24),
        ('icon_compare_11', 'grid11', 24, 24)):
    SIZED_ICONS[_name] = (_w, _h, toolbar_icon(_kind, TOOL))
    SIZED_ICONS[_name + '_checked'] = (_w, _h, toolbar_icon(_kind, RECORD if _kind == 'record' else TOOL_ON))
SIZED_ICONS['icon_compare_22'] = (24, 24, toolbar_icon('grid22', TOOL))
SIZED_ICONS['iocn_compare_22_checked'] = (24, 24, toolbar_icon('grid22', TOOL_ON))
SIZED_ICONS['icon_capture_record_dot'] = (18, 18, toolbar_icon('dot', ORANGE))
SIZED_ICONS['icon_capture_light_off'] = (62, 25, toolbar_icon('light', TOOL))
SIZED_ICONS['icon_capture_light_on'] = (62, 25, toolbar_icon('light', ORANGE))
SIZED_ICONS['icon_capture_play'] = (30, 30, toolbar_icon('play', TOOL))
SIZED_ICONS['icon_capture_pause'] = (30, 30, toolbar_icon('pause', TOOL))
SIZED_ICONS['icon_audio'] = (26, 20, toolbar_icon('speaker', TOOL))
SIZED_ICONS['icon_save'] = (24, 24, toolbar_icon('save', TOOL))
for _name in ('undo', 'redo'):
    SIZED_ICONS[f'icon_{_name}'] = (40, 40, toolbar_icon(_name, TOOL))
    SIZED_ICONS[f'icon_{_name}_hover'] = (40, 40, toolbar_icon(_name, TOOL_ON))
for _name in ('upload', 'download'):
    SIZED_ICONS[f'icon_exam_{_name}'] = (25, 25, toolbar_icon(_name, TOOL))
    SIZED_ICONS[f'icon_exam_{_name}_hover'] = (25, 25, toolbar_icon(_name, TOOL_ON))
SIZED_ICONS['clinic/icon_compare_tools'] = (25, 25, toolbar_icon('compare', TOOL))
SIZED_ICONS['clinic/icon_compare_tools_checked'] = (25, 25, toolbar_icon('compare', TOOL_ON))
SIZED_ICONS['clinic/icon_compare_tools_disable'] = (25, 25, toolbar_icon('compare', LIGHT_GREY))


def device_wlan_picture(w, h):
    """The data-sync wizard's phone-to-device picture: a phone on the left,
    the device on the right and Wi-Fi arcs between them."""
    def pixel(x, y):
        u, v = (x + .5) / w, (y + .5) / h
        phone = .08 < u < .36 and .25 < v < .85
        screen = .11 < u < .33 and .30 < v < .76
        device = .62 < u < .92 and .35 < v < .80
        lens = math.hypot((u - .77) * w / h, v - .55) < .08
        arc = any(abs(math.hypot((u - .50) * w / h, v - .60) - r) < .012 for r in (.08, .14, .20)) and v < .55
        if lens:
            return (20, 40, 60, 255)
        if screen:
            return (220, 235, 248, 255)
        if phone or device:
            return (51, 51, 51, 255)
        if arc:
            return (49, 133, 199, 255)
        return (0, 0, 0, 0)
    return pixel


def write_gif(path, w, h, palette, frames, delay_cs):
    """An animated GIF of palette-indexed frames (lists of rows), looping.
    The LZW stream restarts its table often, so every code is 9 bits."""
    def lzw(indices):
        codes, out = [], []
        for i, value in enumerate(indices):
            if i % 250 == 0:
                codes.append(256)
            codes.append(value)
        codes.append(257)
        acc = bits = 0
        for code in codes:
            acc |= code << bits
            bits += 9
            while bits >= 8:
                out.append(acc & 0xff)
                acc >>= 8
                bits -= 8
        if bits:
            out.append(acc & 0xff)
        data = bytes(out)
        return b''.join(bytes([len(data[i:i + 255])]) + data[i:i + 255] for i in range(0, len(data), 255)) + b'\x00'

    table = b''.join(bytes(c) for c in palette) + b'\x00\x00\x00' * (256 - len(palette))
    body = b'GIF89a' + struct.pack('<HHBBB', w, h, 0xf7, 0, 0) + table
    body += b'\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00'
    for frame in frames:
        body += b'\x21\xf9\x04\x00' + struct.pack('<H', delay_cs) + b'\x00\x00'
        body += b'\x2c' + struct.pack('<HHHHB', 0, 0, w, h, 0) + b'\x08' + lzw([i for row in frame for i in row])
    with open(path, 'wb') as f:
        f.write(body + b'\x3b')


def device_restart_animation(w, h, count=4):
    """The wizard's restart animation: the device with its power light
    flashing."""
    frames = []
    for k in range(count):
        rows = []
        for y in range(h):
            row = []
            for x in range(w):
                u, v = (x + .5) / w, (y + .5) / h
                body = .30 < u < .70 and .25 < v < .80
                lens = math.hypot((u - .5) * w / h, v - .52) < .12
                light = math.hypot((u - .62) * w / h, v - .32) < .035
                if light:
                    row.append(3 if k % 2 == 0 else 1)
                elif lens:
                    row.append(2)
                elif body:
                    row.append(1)
                else:
                    row.append(0)
            rows.append(row)
        frames.append(rows)
    return frames


SIZED_ICONS['icon_device_wlan'] = (240, 252, device_wlan_picture)
# The exam popups: examinations list, audio notes and the device pictures.
ICONS['icon_exam_delete'] = (24, line_icon('delete', GREY))
ICONS['icon_audio_desc_delete'] = (20, line_icon('delete', GREY))
SIZED_ICONS['icon_audio_desc_play'] = (20, 20, toolbar_icon('play', TOOL))
SIZED_ICONS['icon_audio_desc_pause'] = (20, 20, toolbar_icon('pause', TOOL))
SIZED_ICONS['icon_audio_desc_mic'] = (24, 24, feature_icon('mic', TOOL_ON))
for _name, _w, _h in (('device_nimbrel', 161, 143), ('device_orvanta', 131, 127), ('device_corbelle', 161, 143)):
    SIZED_ICONS[_name] = (_w, _h, feature_icon('camera', TOOL))
def exam_list_check_icon(selected):
    """The check box of an exam list tile: a white rounded frame on a dark,
    half-transparent square; checked, an orange square with a white tick."""
    def draw(w, h):
        def pixel(x, y):
            u, v = (x + .5) / w, (y + .5) / h
            inside = .06 < u < .94 and .06 < v < .94
            if not inside:
                return (0, 0, 0, 0)
            if selected:
                tick = seg(u, v, .24, .52, .43, .70) < LW * 1.3 or seg(u, v, .43, .70, .77, .32) < LW * 1.3
                return (255, 255, 255, 255) if tick else (242, 113, 0, 255)
            frame = not (.16 < u < .84 and .16 < v < .84)
            return (255, 255, 255, 255) if frame else (0, 0, 0, 110)
        return pixel
    return draw


def video_play_mark(w, h):
    """The play mark over a video tile: a white triangle in a dark,
    half-transparent disc with a white rim."""
    def pixel(x, y):
        u, v = (x + .5) / w, (y + .5) / h
        d = math.hypot(u - .5, v - .5)
        if d >= .48:
            return (0, 0, 0, 0)
        if triangle(u, v, (.40, .30), (.40, .70), (.72, .50)) or d > .42:
            return (255, 255, 255, 255)
        return (0, 0, 0, 120)
    return pixel


SIZED_ICONS['clinic/exam_list/icon_exam_list_item_check'] = (22, 22, exam_list_check_icon(False))
SIZED_ICONS['clinic/exam_list/icon_exam_list_item_check_selected'] = (22, 22, exam_list_check_icon(True))
SIZED_ICONS['icon_video_play'] = (32, 32, video_play_mark)


# The database, archive, sharing, update and exam-list artwork.
def sized_line_icon(kind, colour):
    """A square line icon of the first set in the (width, height) form."""
    def draw(w, h):
        return line_icon(kind, colour)(w)
    return draw


def extra_shape(kind, u, v):
    """The rest of the window artwork, in unit coordinates."""
    if kind == 'restore':
        hands = seg(u, v, .5, .5, .5, .34) < LW * .8 or seg(u, v, .5, .5, .62, .58) < LW * .8
        return feature_shape('update', 1 - u, v) or hands
    if kind == 'descadd':
        return box(u, v, .16, .16, .84, .84) or seg(u, v, .5, .32, .5, .68) < LW or seg(u, v, .32, .5, .68, .5) < LW
    if kind in ('share_to', 'share_from'):
        tray = (seg(u, v, .16, .42, .16, .86) < LW or seg(u, v, .16, .86, .84, .86) < LW
                or seg(u, v, .84, .86, .84, .66) < LW)
        if kind == 'share_to':
            arrow = (seg(u, v, .42, .58, .84, .16) < LW or seg(u, v, .84, .16, .58, .16) < LW
                     or seg(u, v, .84, .16, .84, .42) < LW)
        else:
            arrow = (seg(u, v, .86, .14, .46, .54) < LW or seg(u, v, .46, .54, .46, .30) < LW
                     or seg(u, v, .46, .54, .70, .54) < LW)
        return tray or arrow
    if kind == 'archive_folder':
        w = LW * .5
        folder = (seg(u, v, .10, .22, .40, .22) < w or seg(u, v, .40, .22, .48, .32) < w
                  or box(u, v, .10, .32, .90, .84, w) or seg(u, v, .10, .22, .10, .32) < w)
        body = .38 < u < .62 and .52 < v < .74
        shackle = ring(u, v, .5, .52, .08, w * .8) and v < .52
        return folder or body or shackle
    if kind == 'lamp':
        bulb = ring(u, v, .5, .42, .20, LW * .8)
        base = box(u, v, .40, .68, .60, .80, LW * .6)
        rays = any(seg(u, v, .5 + .28 * math.cos(a), .42 + .28 * math.sin(a),
                       .5 + .40 * math.cos(a), .42 + .40 * math.sin(a)) < LW * .6
                   for a in (math.radians(d) for d in (-150, -120, -90, -60, -30)))
        return bulb or base or rays
    raise ValueError(kind)


extra_icon = shape_icon(lambda kind, u, v: extra_shape(kind, u, v))


def outcome_disc(ok):
    """A backup step's outcome: a white tick on a green disc, or a white
    cross on a red one."""
    def draw(w, h):
        def pixel(x, y):
            u, v = (x + .5) / w, (y + .5) / h
            if math.hypot(u - .5, v - .5) >= .47:
                return (0, 0, 0, 0)
            if ok:
                mark = seg(u, v, .27, .52, .44, .68) < LW * 1.1 or seg(u, v, .44, .68, .74, .34) < LW * 1.1
            else:
                mark = seg(u, v, .32, .32, .68, .68) < LW * 1.1 or seg(u, v, .68, .32, .32, .68) < LW * 1.1
            return (255, 255, 255, 255) if mark else (*(GREEN if ok else RECORD), 255)
        return pixel
    return draw


def database_tab(checked):
    """A tab of the database window (stretched as a border image): a flat
    card with a slanted right edge, blue when chosen."""
    fill = (49, 133, 199) if checked else (232, 238, 244)
    edge = (49, 133, 199) if checked else (196, 206, 216)

    def draw(w, h):
        def pixel(x, y):
            right = w - 1 - (h - 1 - y) * .6
            if x > right:
                return (0, 0, 0, 0)
            border = x < 1 * w / 150 or y < h / 30 or x > right - 1.2 * w / 150
            return (*(edge if border else fill), 255)
        return pixel
    return draw


def select_all_box(state):
    """The exam list's select-all box on its light header: a grey frame,
    an orange square with a white tick when on, a pale frame when off."""
    def draw(w, h):
        def pixel(x, y):
            u, v = (x + .5) / w, (y + .5) / h
            if not (.10 < u < .90 and .10 < v < .90):
                return (0, 0, 0, 0)
            if state == 'checked':
                tick = seg(u, v, .27, .52, .44, .68) < LW * 1.2 or seg(u, v, .44, .68, .74, .34) < LW * 1.2
                return (255, 255, 255, 255) if tick else (242, 113, 0, 255)
            frame = not (.18 < u < .82 and .18 < v < .82)
            colour = LIGHT_GREY if state == 'disable' else TOOL
            return (*colour, 255) if frame else (255, 255, 255, 0 if state == 'disable' else 200)
        return pixel
    return draw


def pdf_document(w, h):
    """The export-to-PDF button: a page with a folded corner and a red
    band across it."""
    def pixel(x, y):
        u, v = (x + .5) / w, (y + .5) / h
        fold = .70
        if not (.08 < u < .92 and .04 < v < .96) or (u - fold) > (v - .04) * h / w + 0.0 and v < .04 + (1 - fold) * w / h:
            return (0, 0, 0, 0)
        border = u < .14 or u > .86 or v < .09 or v > .91
        corner = u > fold - .02 and v < .04 + (.92 - fold) * w / h + .02
        band = .50 < v < .72
        if band:
            return (*RECORD, 255)
        if border or corner:
            return (*GREY, 255)
        return (255, 255, 255, 255)
    return pixel


ICONS['about_logo'] = (60, app_logo)
ICONS['icon_archive_password_show'] = (16, line_icon('eye', GREY))
ICONS['icon_archive_password_hide'] = (16, line_icon('eye_off', GREY))
SIZED_ICONS['clinic/icon_refresh'] = (24, 24, feature_icon('update', GREY))
SIZED_ICONS['icon_database_restore'] = (22, 22, extra_icon('restore', TOOL_ON))
SIZED_ICONS['icon_exam_descadd'] = (24, 24, extra_icon('descadd', GREY))
SIZED_ICONS['icon_share_to'] = (24, 24, extra_icon('share_to', GREY))
SIZED_ICONS['icon_share_to_checked'] = (24, 24, extra_icon('share_to', TOOL_ON))
SIZED_ICONS['icon_share_from'] = (24, 24, extra_icon('share_from', GREEN))
SIZED_ICONS['icon_archive_folder'] = (120, 120, extra_icon('archive_folder', BLUE))
SIZED_ICONS['icon_nimbrel_light'] = (41, 41, extra_icon('lamp', ORANGE))
SIZED_ICONS['icon_backup_ok'] = (20, 20, outcome_disc(True))
SIZED_ICONS['icon_backup_failed'] = (20, 20, outcome_disc(False))
SIZED_ICONS['icon_tab'] = (150, 30, database_tab(False))
SIZED_ICONS['icon_tab_checked'] = (150, 30, database_tab(True))
for _state in ('', '_checked', '_disable'):
    SIZED_ICONS['clinic/exam_list/icon_exam_list_select_all' + _state] = (24, 24, select_all_box(_state.lstrip('_')))
SIZED_ICONS['clinic/exam_list/icon_exam_list_delete'] = (24, 24, sized_line_icon('delete', GREY))
SIZED_ICONS['clinic/exam_list/icon_exam_list_delete_hover'] = (24, 24, sized_line_icon('delete', RECORD))
SIZED_ICONS['icon_pdf'] = (25, 30, pdf_document)
# The report settings and preview windows.
ICONS['icon_report_setting_close'] = (24, line_icon('close', GREY))
ICONS['icon_add_logo'] = (60, line_icon('add', GREY))
SIZED_ICONS['icon_dropdown'] = (12, 12, sized_line_icon('down', GREY))


def centred_feature_icon(kind, colour, outline=False):
    """A square feature icon centred in a wider button picture, optionally in
    a rounded outline (the patient header's action buttons)."""
    def draw(w, h):
        side = min(w, h)
        inner = feature_icon(kind, colour)(side, side)
        left, top = (w - side) // 2, (h - side) // 2

        def pixel(x, y):
            if outline:
                r = h / 2
                cx = min(max(x + .5, r), w - r)
                d = math.hypot(x + .5 - cx, y + .5 - h / 2)
                if r - max(1.0, h / 20) <= d <= r:
                    return (*colour, 255)
            if left <= x < left + side and top <= y < top + side:
                return inner(x - left, y - top)
            return (0, 0, 0, 0)
        return pixel
    return draw


# The clinic view's patient header: education entry, patient screen states
# and editing.
SIZED_ICONS['pe/icon_pe_entry'] = (53, 30, centred_feature_icon('tutorial', BLUE, outline=True))
SIZED_ICONS['patientscreen/icon_patient_screen'] = (27, 24, centred_feature_icon('monitors', GREY))
SIZED_ICONS['patientscreen/icon_patient_screen_available'] = (27, 24, centred_feature_icon('monitors', GREEN))
SIZED_ICONS['patientscreen/icon_patient_screen_active'] = (27, 24, centred_feature_icon('monitors', BLUE))
SIZED_ICONS['icon_patient_edit'] = (24, 24, sized_line_icon('modify', GREY))



def nav_shape(kind, u, v):
    """The clinic view's navigation column, in unit coordinates."""
    if kind == 'nimbrel':
        # The hand-held camera seen from the side: a body, its lens and a grip.
        body = box(u, v, .14, .30, .70, .62)
        lens = ring(u, v, .42, .46, .10, LW * .8)
        nose = seg(u, v, .70, .40, .86, .34) < LW or seg(u, v, .70, .52, .86, .58) < LW or seg(u, v, .86, .34, .86, .58) < LW
        grip = seg(u, v, .30, .62, .26, .86) < LW or seg(u, v, .50, .62, .46, .86) < LW
        return body or lens or nose or grip
    if kind in ('add_file', 'text_diagnosis'):
        page = (seg(u, v, .22, .12, .60, .12) < LW or seg(u, v, .60, .12, .78, .30) < LW
                or seg(u, v, .78, .30, .78, .88) < LW or seg(u, v, .78, .88, .22, .88) < LW
                or seg(u, v, .22, .88, .22, .12) < LW or seg(u, v, .60, .12, .60, .30) < LW * .7
                or seg(u, v, .60, .30, .78, .30) < LW * .7)
        if kind == 'add_file':
            return page or seg(u, v, .50, .42, .50, .74) < LW or seg(u, v, .34, .58, .66, .58) < LW
        return page or any(seg(u, v, .34, y, .66, y) < LW * .7 for y in (.44, .58, .72))
    if kind == 'exam_list':
        return any(math.hypot(u - .22, v - y) < .07 or seg(u, v, .38, y, .80, y) < LW for y in (.26, .50, .74))
    if kind == 'voice_diagnosis':
        return feature_shape('mic', u, v)
    if kind == 'curve':
        axes = seg(u, v, .14, .14, .14, .86) < LW or seg(u, v, .14, .86, .88, .86) < LW
        x = min(max(u, .22), .86)
        y = .70 - .40 * math.exp(-((x - .46) / .16) ** 2)
        return axes or (.22 <= u <= .86 and abs(v - y) < LW)
    if kind == 'print':
        paper_in = box(u, v, .30, .12, .70, .36, LW * .8)
        body = box(u, v, .12, .36, .88, .70)
        paper_out = box(u, v, .30, .58, .70, .88, LW * .8)
        return paper_in or body or paper_out or math.hypot(u - .76, v - .47) < .04
    if kind == 'favorite':
        points = [(.5 + (.40 if i % 2 == 0 else .17) * math.sin(math.radians(36 * i)),
                   .54 - (.40 if i % 2 == 0 else .17) * math.cos(math.radians(36 * i))) for i in range(10)]
        return any(seg(u, v, *points[i], *points[(i + 1) % 10]) < LW * .8 for i in range(10))
    raise ValueError(kind)


def nav_icon(kind, colour):
    """A navigation button's picture: the square drawing centred in the
    button's (possibly wider) icon box."""
    def draw(w, h):
        side = min(w, h)
        left, top = (w - side) // 2, (h - side) // 2

        def pixel(x, y):
            if not (left <= x < left + side and top <= y < top + side):
                return (0, 0, 0, 0)
            on = nav_shape(kind, (x - left + .5) / side, (y - top + .5) / side)
            return (*colour, 255 if on else 0)
        return pixel
    return draw


# The clinic view's navigation column: each button has a normal, a checked
# (selected) and a disabled picture at its icon size. The refresh button
# shares the patient list's 24x24 drawing.
SIZED_ICONS['clinic/icon_refresh_checked'] = (24, 24, feature_icon('update', TOOL_ON))
SIZED_ICONS['clinic/icon_refresh_disable'] = (24, 24, feature_icon('update', LIGHT_GREY))
for _kind, _w, _h in (('nimbrel', 59, 42), ('add_file', 40, 38), ('exam_list', 40, 40),
                      ('text_diagnosis', 40, 40), ('voice_diagnosis', 40, 40), ('curve', 34, 32),
                      ('print', 34, 33), ('favorite', 34, 30)):
    for _state, _colour in (('', GREY), ('_checked', TOOL_ON), ('_disable', LIGHT_GREY)):
        SIZED_ICONS[f'clinic/icon_{_kind}{_state}'] = (_w, _h, nav_icon(_kind, _colour))


def read_png(path):
    """Width, height and the rows of RGBA pixels of an 8-bit RGBA PNG
    without interlacing (as our committed artwork is)."""
    with open(path, 'rb') as f:
        data = f.read()
    pos, idat, w, h = 8, b'', 0, 0
    while pos < len(data):
        length, tag = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if tag == b'IHDR':
            w, h, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', body)
            if (depth, colour, interlace) != (8, 6, 0):
                raise ValueError(f'{path}: not an 8-bit RGBA PNG without interlacing')
        elif tag == b'IDAT':
            idat += body
        pos += 12 + length
    raw, stride, rows, prev = zlib.decompress(idat), w * 4, [], bytearray(w * 4)
    for y in range(h):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return w, h, rows


# Committed artwork that gets a disabled picture of its own: the same shape
# in the light grey of the other disabled icons.
DISABLED_FROM_ARTWORK = ('icon_exam_upload', 'icon_exam_download')


def write_disabled(out, name):
    for suffix in ('', '@2x'):
        w, h, rows = read_png(os.path.join(out, f'{name}{suffix}.png'))
        write_png(os.path.join(out, f'{name}_disable{suffix}.png'), w, h,
                  lambda x, y: (*LIGHT_GREY, rows[y][4 * x + 3]))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', 'resources', 'images')
    for name, (size, draw) in ICONS.items():
        for scale, suffix in ((1, ''), (2, '@2x')):
            s = size * scale
            write_png(os.path.join(out, f'{name}{suffix}.png'), s, s, draw(s))
    for name, (w, h, draw) in SIZED_ICONS.items():
        os.makedirs(os.path.dirname(os.path.join(out, name)), exist_ok=True)
        for scale, suffix in ((1, ''), (2, '@2x')):
            write_png(os.path.join(out, f'{name}{suffix}.png'), w * scale, h * scale, draw(w * scale, h * scale))
    for name in DISABLED_FROM_ARTWORK:
        write_disabled(out, name)
    write_gif(os.path.join(out, 'Velosk.gif'), 100, 63,
              [(255, 255, 255), (60, 64, 70), (20, 40, 60), (60, 200, 90)], device_restart_animation(100, 63), 40)


if __name__ == '__main__':
    main()
