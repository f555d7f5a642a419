#!/usr/bin/python3
"""Draws the program's images that resources/images holds under the names the windows ask for.

Every image is drawn here from simple shapes in the program's own palette (navy outlines, blue,
green, red and gold fills), so the set stays consistent. The files are committed; run this only
to redraw them:

    /usr/bin/python3 scripts/draw-images.py [NAME...]

It needs Debian's python3-pil and fonts-dejavu-core. Without names it redraws every image it
knows; it never touches an image it does not draw. GIF files are real GIF (one transparent
colour), BMP and JPEG files have a white background, PNG files keep their alpha channel.
"""

import math
import os
import sys

from PIL import Image, ImageDraw, ImageFont

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(TOP, "resources", "images")
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

# The palette of the program's images.
NAVY = (43, 58, 85)
BLUE = (59, 125, 216)
LBLUE = (170, 203, 238)
GREEN = (46, 140, 60)
LGREEN = (120, 190, 110)
RED = (200, 55, 45)
GOLD = (232, 180, 50)
DGOLD = (160, 115, 30)
FOLDER = (214, 170, 70)
GREY = (120, 126, 136)
LGREY = (205, 208, 214)
PAPER = (253, 253, 250)
SKIN = (240, 204, 164)
WHITE = (255, 255, 255)

S = 8  # supersampling factor: shapes are drawn 8 times larger, then reduced


class Canvas:
    """An image drawn in the target's pixel units; reduced to its size by result()."""

    def __init__(self, w, h, background=None):
        self.w, self.h = w, h
        self.im = Image.new("RGBA", (w * S, h * S), background + (255,) if background else (0, 0, 0, 0))
        self.d = ImageDraw.Draw(self.im)

    @staticmethod
    def _box(x0, y0, x1, y1):
        return [round(x0 * S), round(y0 * S), round(x1 * S) - 1, round(y1 * S) - 1]

    def rect(self, x0, y0, x1, y1, fill=None, outline=NAVY, width=1, radius=0):
        box = self._box(x0, y0, x1, y1)
        w = round(width * S) if outline else 0
        if radius:
            self.d.rounded_rectangle(box, radius=round(radius * S), fill=fill, outline=outline, width=w)
        else:
            self.d.rectangle(box, fill=fill, outline=outline, width=w)

    def ellipse(self, x0, y0, x1, y1, fill=None, outline=NAVY, width=1):
        self.d.ellipse(self._box(x0, y0, x1, y1), fill=fill, outline=outline,
                       width=round(width * S) if outline else 0)

    def polygon(self, points, fill=None, outline=NAVY, width=1):
        pts = [(round(x * S), round(y * S)) for x, y in points]
        self.d.polygon(pts, fill=fill)
        if outline:
            self.d.line(pts + [pts[0]], fill=outline, width=round(width * S), joint="curve")

    def line(self, points, fill=NAVY, width=1):
        self.d.line([(round(x * S), round(y * S)) for x, y in points], fill=fill, width=round(width * S),
                    joint="curve")

    def arc(self, x0, y0, x1, y1, start, end, fill=NAVY, width=1):
        self.d.arc(self._box(x0, y0, x1, y1), start, end, fill=fill, width=round(width * S))

    def text(self, x, y, text, size, fill=NAVY, bold=True, anchor="mm"):
        font = ImageFont.truetype(FONT_BOLD if bold else FONT, round(size * S))
        self.d.text((round(x * S), round(y * S)), text, fill=fill, font=font, anchor=anchor)

    def text_width(self, text, size, bold=True):
        font = ImageFont.truetype(FONT_BOLD if bold else FONT, round(size * S))
        return font.getlength(text) / S

    def paste(self, other, x, y):
        self.im.alpha_composite(other.im, (round(x * S), round(y * S)))

    def result(self):
        return self.im.resize((self.w, self.h), Image.BOX)


# ---- shared glyphs -------------------------------------------------------------------------

def plus(c, cx, cy, r, color=GREEN, t=2):
    c.rect(cx - r, cy - t / 2, cx + r, cy + t / 2, fill=color, outline=None)
    c.rect(cx - t / 2, cy - r, cx + t / 2, cy + r, fill=color, outline=None)


def minus(c, cx, cy, r, color=RED, t=2):
    c.rect(cx - r, cy - t / 2, cx + r, cy + t / 2, fill=color, outline=None)


def folder(c, x, y, w, h, fill=FOLDER, edge=DGOLD, open_=False):
    tab = max(2, w * 0.4)
    c.polygon([(x, y + 1), (x + tab - 1, y + 1), (x + tab, y + 2), (x + w - 0.5, y + 2),
               (x + w - 0.5, y + h - 0.5), (x + 0.5, y + h - 0.5)], fill=fill, outline=edge)
    if open_:
        c.polygon([(x + 0.5, y + h - 0.5), (x + w * 0.22, y + h * 0.45), (x + w + 0.5, y + h * 0.45),
                   (x + w - 0.5, y + h - 0.5)], fill=(240, 205, 110), outline=edge)


def page(c, x, y, w, h, fold=None, fill=PAPER, edge=NAVY, width=1):
    fold = fold if fold is not None else max(2, w // 4)
    c.polygon([(x + 0.5, y + 0.5), (x + w - fold, y + 0.5), (x + w - 0.5, y + fold), (x + w - 0.5, y + h - 0.5),
               (x + 0.5, y + h - 0.5)], fill=fill, outline=edge, width=width)
    c.line([(x + w - fold, y + 0.5), (x + w - fold, y + fold), (x + w - 0.5, y + fold)], fill=edge, width=width)


def text_lines(c, x0, x1, y0, y1, step, color=LGREY, width=1):
    y = y0
    while y <= y1:
        c.line([(x0, y), (x1, y)], fill=color, width=width)
        y += step


def person(c, x, y, scale=1.0, body=GREY, edge=NAVY):
    s = scale
    c.ellipse(x + 4 * s, y, x + 10 * s, y + 6 * s, fill=SKIN, outline=edge)
    c.polygon([(x + 1 * s, y + 14 * s), (x + 2 * s, y + 9 * s), (x + 4.5 * s, y + 7 * s), (x + 9.5 * s, y + 7 * s),
               (x + 12 * s, y + 9 * s), (x + 13 * s, y + 14 * s)], fill=body, outline=edge)


def arrow_right(c, x0, y, x1, color=GREEN, t=2, head=3):
    c.rect(x0, y - t / 2, x1 - head + 0.5, y + t / 2, fill=color, outline=None)
    c.polygon([(x1 - head, y - head), (x1, y), (x1 - head, y + head)], fill=color, outline=None)


def table(c, x, y, w, h, cols, rows, header=BLUE, edge=NAVY, width=1):
    c.rect(x, y, x + w, y + h, fill=WHITE, outline=None)
    rh = h / (rows + 1)
    c.rect(x, y, x + w, y + rh, fill=header, outline=None)
    for i in range(1, cols):
        cx = x + w * i / cols
        c.line([(cx, y), (cx, y + h)], fill=LGREY if i else edge, width=width * 0.75)
    for j in range(1, rows + 1):
        ry = y + rh * j
        c.line([(x, ry), (x + w, ry)], fill=LGREY, width=width * 0.75)
    c.rect(x, y, x + w, y + h, fill=None, outline=edge, width=width)


def umbrella(c, cx, cy, r, canopy=GOLD, handle=WHITE, width=None):
    """The program's mark: an open umbrella, canopy radius r, centred on its rim at cx, cy."""
    width = width or max(1, r / 12)
    top = cy - r * 0.75
    pts = []
    for i in range(0, 181, 6):
        a = math.radians(180 + i)
        pts.append((cx + r * math.cos(a), cy + (cy - top) * math.sin(a)))
    scallops = 4
    for k in range(scallops, 0, -1):
        x0 = cx - r + (k - 1) * 2 * r / scallops
        x1 = x0 + 2 * r / scallops
        for i in range(10, -1, -1):
            t = i / 10
            px = x0 + (x1 - x0) * t
            py = cy - math.sin(math.pi * t) * r * 0.12
            pts.append((px, py))
    c.polygon(pts, fill=canopy, outline=None)
    c.line([(cx, cy - r * 0.1), (cx, cy + r * 0.62)], fill=handle, width=width)
    c.arc(cx - r * 0.22, cy + r * 0.5, cx, cy + r * 0.74, 0, 180, fill=handle, width=width)


# ---- images ----------------------------------------------------------------------------------

DRAW = {}


def image(name, w, h, background=None):
    def register(fn):
        DRAW[name] = (w, h, background, fn)
        return fn
    return register


@image("Add_8x8.gif", 8, 8)
def _add8(c):
    plus(c, 4, 4, 3.5, t=2)


@image("Minus_8x8.gif", 8, 8)
def _minus8(c):
    minus(c, 4, 4, 3.5, t=2)


@image("AddRemove_16x16.gif", 16, 16)
def _addremove16(c):
    table(c, 0, 1, 11, 11, 2, 3)
    plus(c, 12.5, 12.5, 3.5, t=2)
    minus(c, 13, 3, 3, t=2)


@image("ColpseAll_16x16.gif", 16, 16)
def _collapse(c):
    for x, y in ((1, 1), (6, 7)):
        c.rect(x, y, x + 9, y + 8, fill=WHITE, outline=NAVY)
        minus(c, x + 4.5, y + 4, 2.5, color=NAVY, t=1)
    c.line([(5.5, 9), (5.5, 14.5), (6, 14.5)], fill=GREY)


@image("Filter_16x16.gif", 16, 16)
def _filter16(c):
    c.polygon([(1.5, 2.5), (14.5, 2.5), (9.5, 8.5), (9.5, 13.5), (6.5, 14.5), (6.5, 8.5)], fill=BLUE, outline=NAVY)
    c.line([(3, 3.5), (13, 3.5)], fill=LBLUE)


@image("Folder_9x9.gif", 9, 9)
def _folder9(c):
    folder(c, 0, 0.5, 9, 8)


@image("OpenFolder_12x11.gif", 12, 11)
def _openfolder12(c):
    folder(c, 0, 0, 11, 10, open_=True)


@image("Join_16x16.gif", 16, 16)
def _join16(c):
    c.ellipse(1, 3, 11, 13, fill=None, outline=BLUE, width=2)
    c.ellipse(5, 3, 15, 13, fill=None, outline=GREEN, width=2)


def curved_arrow(c, w, mirror):
    # A hook arrow: a half ring ending in a head; mirrored for the opposite direction.
    cv = Canvas(w, w)
    cv.arc(1.5, 1.5, w - 0.5, w + 1.5, 180, 360, fill=BLUE, width=2)
    cv.polygon([(0, 4), (4.5, 4), (2.25, 7.5)], fill=BLUE, outline=None)
    im = cv.im
    if mirror:
        im = im.transpose(Image.FLIP_LEFT_RIGHT)
    c.im.alpha_composite(im)


@image("Undo_9x9.gif", 9, 9)
def _undo9(c):
    curved_arrow(c, 9, False)


@image("Redo_9x9.gif", 9, 9)
def _redo9(c):
    curved_arrow(c, 9, True)


@image("Run_9x9.gif", 9, 9)
def _run9(c):
    c.polygon([(1.5, 0.5), (8.5, 4.5), (1.5, 8.5)], fill=GREEN, outline=(25, 90, 35))


def floppy(c, x, y, s):
    c.polygon([(x + 0.5, y + 0.5), (x + s - 2, y + 0.5), (x + s - 0.5, y + 2), (x + s - 0.5, y + s - 0.5),
               (x + 0.5, y + s - 0.5)], fill=BLUE, outline=NAVY)
    c.rect(x + 2, y + 1, x + s - 2.5, y + s * 0.42, fill=WHITE, outline=None)
    c.rect(x + s * 0.3, y + s * 0.62, x + s * 0.72, y + s - 1, fill=LGREY, outline=None)


@image("Save_9x9.gif", 9, 9)
def _save9(c):
    floppy(c, 0, 0, 9)


@image("Saveas_11x10LB.gif", 11, 10)
def _saveas11(c):
    floppy(c, 0, 0, 9.5)
    c.line([(6.5, 9), (10.5, 5)], fill=GOLD, width=1.6)
    c.line([(6.2, 9.3), (7, 8.5)], fill=NAVY, width=1)


def unknown_member(c, light):
    body = LGREY if light else GREY
    person(c, 0, 1, 0.95, body=body, edge=GREY if light else NAVY)
    c.text(12.5, 5.5, "?", 9, fill=BLUE)
    if light:
        c.line([(10, 14), (15, 14)], fill=GREEN, width=1.2)
        c.polygon([(13, 12), (15.5, 14), (13, 16)], fill=GREEN, outline=None)


@image("UserGroupUnkown_16x16.gif", 16, 16)
def _unknown(c):
    unknown_member(c, False)


@image("UserGroupUnkownInh_16x16.gif", 16, 16)
def _unknown_inh(c):
    unknown_member(c, True)


@image("error30x16.gif", 30, 16)
def _error30(c):
    c.ellipse(8, 1, 22, 15, fill=RED, outline=(140, 30, 25))
    c.line([(11.5, 4.5), (18.5, 11.5)], fill=WHITE, width=2)
    c.line([(18.5, 4.5), (11.5, 11.5)], fill=WHITE, width=2)


@image("tickmark30x16.gif", 30, 16)
def _tick30(c):
    c.line([(9, 8.5), (13, 12.5), (21, 3.5)], fill=GREEN, width=2.6)


@image("exchange_16x16.gif", 16, 16)
def _exchange(c):
    c.rect(0.5, 3.5, 15.5, 13.5, fill=WHITE, outline=NAVY)
    c.line([(1, 4), (8, 9.5), (15, 4)], fill=BLUE, width=1.2)
    c.line([(1, 13), (6, 8.5)], fill=LGREY)
    c.line([(15, 13), (10, 8.5)], fill=LGREY)


@image("gpos.gif", 16, 16)
def _gpos(c):
    page(c, 1, 0, 11, 15, fold=3)
    for y in (5, 8, 11):
        c.rect(3, y - 1, 5, y + 1, fill=GREEN, outline=None)
        c.line([(6.5, y), (10, y)], fill=GREY)
    c.polygon([(10, 8), (15.5, 9), (15.5, 12.5), (12.75, 15.5), (10, 12.5)], fill=BLUE, outline=NAVY)


@image("organizational_unit.gif", 16, 16)
def _ou(c):
    folder(c, 0, 1, 16, 13)
    c.rect(6.5, 5.5, 9.5, 8, fill=BLUE, outline=None)
    c.line([(8, 8), (8, 9.5), (4.5, 9.5), (4.5, 11), (11.5, 11), (11.5, 9.5), (8, 9.5)], fill=NAVY, width=0.8)
    c.rect(3, 11, 6, 13, fill=GREEN, outline=None)
    c.rect(10, 11, 13, 13, fill=GREEN, outline=None)


@image("quickfix_obj.gif", 16, 16)
def _bulb(c):
    c.ellipse(3, 0.5, 13, 10.5, fill=(255, 225, 90), outline=DGOLD)
    c.rect(5.5, 9, 10.5, 13, fill=LGREY, outline=GREY)
    c.line([(6, 11), (10, 11)], fill=GREY)
    c.rect(6.5, 13, 9.5, 15, fill=GREY, outline=None)
    c.line([(6, 3.5), (7, 2.5)], fill=WHITE, width=1.2)


@image("export_wiz.gif", 16, 16)
def _export16(c):
    page(c, 0, 0, 11, 15, fold=3)
    text_lines(c, 2.5, 7.5, 5.5, 12.5, 2.5)
    arrow_right(c, 6, 10, 16, t=2.2, head=3.5)


def edition_icon(c, ring):
    c.ellipse(0, 0, 16, 16, fill=ring, outline=tuple(max(0, v - 50) for v in ring))
    umbrella(c, 8, 8, 5.6, width=1.3)


EDITIONS = {
    # name stem: (ring colour of the 16x16 icon, splash title, splash subtitle, gradient top, gradient bottom)
    "OmbrelADAdminReports": ((40, 120, 120), "Ombrel AD Admin & Reports",
                             "Active Directory administration and reporting", (22, 72, 78), (50, 140, 140)),
    "OmbrelADAdmin": ((100, 70, 150), "Ombrel AD Admin", "Active Directory administration",
                      (52, 36, 92), (110, 84, 170)),
    "OmbrelAdminProfessional": ((40, 110, 60), "Ombrel Admin Professional", "Directory administration",
                                (24, 70, 38), (60, 140, 80)),
    "OmbrelAdmin": ((70, 90, 120), "Ombrel Admin", "Directory administration", (40, 52, 74), (96, 118, 150)),
    "OmbrelHelpDesk": ((190, 100, 40), "Ombrel Help Desk", "Directory help desk", (120, 56, 20), (210, 120, 50)),
}


def splash(c, title, subtitle, top, bottom):
    w, h = c.w, c.h
    grad = Image.new("RGBA", (w * S, h * S))
    gd = ImageDraw.Draw(grad)
    for y in range(h * S):
        t = y / (h * S - 1)
        gd.line([(0, y), (w * S, y)], fill=tuple(round(a + (b - a) * t) for a, b in zip(top, bottom)) + (255,))
    mask = Image.new("L", (w * S, h * S), 0)
    ImageDraw.Draw(mask).rounded_rectangle([0, 0, w * S - 1, h * S - 1], radius=18 * S, fill=255)
    c.im.paste(grad, (0, 0), mask)
    umbrella(c, w / 2, h * 0.5, w * 0.25, width=w / 120)
    c.text(w / 2, h * 0.8, title, min(38, w * 0.9 / max(1, len(title)) * 1.7), fill=WHITE)
    c.text(w / 2, h * 0.9, subtitle, 16, fill=(220, 230, 245), bold=False)


for stem, (ring, title, subtitle, top, bottom) in EDITIONS.items():
    image(stem + "_16x16.png", 16, 16)(lambda c, ring=ring: edition_icon(c, ring))
    if stem == "OmbrelAdmin":
        continue  # its splash is the drawing of its own that the folder already holds
    image(stem + "Splash.png", 602, 454)(
        lambda c, t=title, s=subtitle, a=top, b=bottom: splash(c, t, s, a, b))


@image("velmironicon.jpg", 24, 24, WHITE)
def _logo(c):
    # The logo of the PDF reports' page header, drawn there at 100 % (24 points).
    c.ellipse(0.5, 0.5, 23.5, 23.5, fill=(36, 72, 140), outline=None)
    umbrella(c, 12, 11.5, 8.6, width=1.6)


@image("NewEntryNew_48x48.gif", 48, 48, WHITE)
def _newentry48(c):
    c.rect(4, 6, 36, 42, fill=PAPER, outline=NAVY, width=2, radius=3)
    c.rect(5, 7, 35, 14, fill=BLUE, outline=None)
    person(c, 8, 17, 1.2, body=LBLUE)
    text_lines(c, 26, 32, 20, 32, 4, color=GREY, width=1.5)
    c.ellipse(27, 27, 46, 46, fill=GREEN, outline=(25, 90, 35), width=1.5)
    plus(c, 36.5, 36.5, 5.5, color=WHITE, t=3)


@image("password32x32.png", 32, 32)
def _password32(c):
    c.rect(1, 9, 31, 23, fill=WHITE, outline=NAVY, width=1.5, radius=2)
    for i in range(4):
        cx = 6 + i * 5.5
        c.text(cx, 17.5, "*", 11, fill=NAVY)
    c.line([(26.5, 11.5), (26.5, 20.5)], fill=BLUE, width=1.5)


@image("sqlHistory_64x64.bmp", 64, 64, WHITE)
def _sqlhistory64(c):
    page(c, 6, 4, 38, 50, fold=9, width=2)
    c.text(22, 16, "SQL", 10, fill=BLUE)
    text_lines(c, 11, 34, 26, 46, 5, color=GREY, width=1.5)
    c.ellipse(30, 30, 62, 62, fill=WHITE, outline=NAVY, width=2.5)
    c.line([(46, 35), (46, 46), (54, 50)], fill=RED, width=2.5)
    for k in range(12):
        a = math.radians(k * 30)
        c.line([(46 + 13 * math.cos(a), 46 + 13 * math.sin(a)), (46 + 14.5 * math.cos(a), 46 + 14.5 * math.sin(a))],
               fill=NAVY, width=1.5)


@image("AddRemoveColumns_32x32.png", 32, 32)
def _addremovecols32(c):
    table(c, 1, 3, 22, 22, 3, 4, width=1.5)
    c.ellipse(17, 17, 31, 31, fill=WHITE, outline=NAVY, width=1.2)
    plus(c, 24, 24, 4.5, t=2.5)
    c.ellipse(22, 0.5, 31.5, 10, fill=WHITE, outline=NAVY, width=1.2)
    minus(c, 26.75, 5.25, 3, t=2)


@image("EditEntryInTreeTable_32x32.png", 32, 32)
def _editentry32(c):
    table(c, 1, 2, 24, 24, 2, 4, width=1.5)
    c.polygon([(14, 27), (15.5, 22), (27.5, 10), (31, 13.5), (19, 25.5)], fill=GOLD, outline=NAVY, width=1.2)
    c.polygon([(14, 27), (15.5, 22), (19, 25.5)], fill=SKIN, outline=NAVY, width=1.2)


@image("Import_32x32.png", 32, 32)
def _import32(c):
    page(c, 11, 2, 20, 28, fold=6, width=1.5)
    text_lines(c, 15, 26, 12, 25, 3.5, color=GREY, width=1.2)
    arrow_right(c, 0, 17, 19, t=4, head=6)


@image("csvhead75x66.png", 75, 66)
def _csvhead(c):
    c.rect(4, 6, 64, 60, fill=WHITE, outline=NAVY, width=2, radius=2)
    c.rect(5, 7, 63, 20, fill=GREEN, outline=None)
    c.text(34, 13.5, "a,b,c", 10, fill=WHITE)
    for y in (27, 34, 41, 48, 55):
        c.line([(9, y), (59, y)], fill=LGREY, width=1.5)
    for x in (24, 44):
        c.line([(x, 20), (x, 59)], fill=LGREY, width=1.5)
    c.rect(46, 38, 73, 60, fill=BLUE, outline=NAVY, width=1.5, radius=3)
    c.text(59.5, 49, "CSV", 9, fill=WHITE)


@image("pdf_32x32.png", 32, 32)
def _pdf32(c):
    page(c, 4, 1, 24, 30, fold=7, width=1.5)
    c.rect(1, 15, 25, 25, fill=RED, outline=None, radius=1.5)
    c.text(13, 20.2, "PDF", 8, fill=WHITE)


@image("excel_75x66.jpg", 75, 66, WHITE)
def _excel75(c):
    c.rect(8, 5, 68, 61, fill=WHITE, outline=NAVY, width=2)
    c.rect(9, 6, 67, 16, fill=GREEN, outline=None)
    for y in range(24, 61, 8):
        c.line([(9, y), (67, y)], fill=LGREY, width=1.5)
    for x in (26, 47):
        c.line([(x, 16), (x, 60)], fill=LGREY, width=1.5)
    c.rect(2, 30, 36, 50, fill=GREEN, outline=(25, 90, 35), width=1.5, radius=3)
    c.text(19, 40, "XLS", 11, fill=WHITE)


@image("export_wiz.png", 75, 66)
def _exportwiz(c):
    page(c, 8, 4, 38, 54, fold=10, width=2)
    text_lines(c, 14, 36, 22, 48, 6, color=GREY, width=1.5)
    c.ellipse(36, 26, 70, 60, fill=GREEN, outline=(25, 90, 35), width=1.5)
    arrow_right(c, 42, 43, 65, color=WHITE, t=5, head=8)


@image("Scheduler_75x66.png", 75, 66)
def _scheduler(c):
    # A calendar page with a clock: the schedule wizard's title image.
    c.rect(4, 8, 52, 58, fill=WHITE, outline=NAVY, width=2, radius=3)
    c.rect(5, 9, 51, 20, fill=BLUE, outline=None)
    for x in (15, 41):
        c.rect(x - 2, 3, x + 2, 13, fill=GREY, outline=NAVY, width=1)
    for row in range(3):
        for col in range(4):
            x, y = 10 + col * 10, 25 + row * 9
            c.rect(x, y, x + 6, y + 5, fill=GREEN if (row, col) == (1, 2) else LGREY, outline=None)
    c.ellipse(42, 32, 72, 62, fill=WHITE, outline=NAVY, width=2.5)
    c.line([(57, 37), (57, 47), (64, 51)], fill=RED, width=2.5)


AUDIT = {
    "audit_objects1.png": "Objects", "audit_created.png": "Created", "audit_modified.png": "Modified",
    "audit_users1.png": "Users", "audit_account.png": "Account Status", "audit_passwords.png": "Passwords",
    "audit_lastlogon.png": "Last Logon", "audit_loggedin.png": "Logged In", "audit_loggedon1.png": "Logged On",
    "audit_logonscript.png": "Logon Script", "audit_usergroup.png": "User Groups",
    "audit_usermanagers.png": "Managers", "audit_groups.png": "Groups",
    "audit_groupsAndMembers.png": "Groups & Members", "audit_groupmemberofgroups.png": "Member Of Groups",
    "audit_contacts.png": "Contacts", "audit_computers.png": "Computers",
    "audit_operatingsystem.png": "Operating System", "audit_printers.png": "Printers",
    "audit_exchange.png": "Exchange", "audit_mailbox_users.png": "Mailbox Users",
    "audit_mailbox_settings.png": "Mailbox Settings", "audit_receipientSetttings.png": "Recipient Settings",
    "audit_organizational_units.png": "Organizational Units", "audit_gpos.png": "GPOs",
    "audit_featureBased.png": "Feature Based",
}


def audit_banner(c, words):
    c.rect(0, 0, c.w, c.h, fill=(232, 239, 250), outline=BLUE, width=1, radius=4)
    c.rect(0, 0, 6, c.h, fill=BLUE, outline=None, radius=3)
    c.rect(3, 0, 6, c.h, fill=BLUE, outline=None)
    c.text(10, c.h / 2, words, 15, fill=NAVY, anchor="lm")


for file, words in AUDIT.items():
    image(file, 200, 36)(lambda c, w=words: audit_banner(c, w))


# ---- writing ---------------------------------------------------------------------------------

def save(name, img, background):
    path = os.path.join(OUT, name)
    ext = name.rsplit(".", 1)[1].lower()
    if ext == "png":
        img.save(path, "PNG", optimize=True)
        return
    if ext in ("bmp", "jpg"):
        flat = Image.new("RGB", img.size, background or WHITE)
        flat.paste(img, (0, 0), img)
        flat.save(path, "BMP" if ext == "bmp" else "JPEG", **({"quality": 92} if ext == "jpg" else {}))
        return
    # GIF: one transparent colour; pixels at least half covered are opaque.
    rgba = img.copy()
    alpha = rgba.getchannel("A").point(lambda a: 255 if a >= 128 else 0)
    rgb = Image.new("RGB", img.size, WHITE)
    rgb.paste(rgba, (0, 0), rgba)
    pal = rgb.quantize(colors=255, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    data = pal.load()
    a = alpha.load()
    for y in range(img.height):
        for x in range(img.width):
            if a[x, y] == 0:
                data[x, y] = 255
    palette = pal.getpalette()[: 255 * 3]
    palette += [0] * (255 * 3 - len(palette)) + [255, 0, 255]
    pal.putpalette(palette)
    pal.save(path, "GIF", transparency=255)


def main(names):
    todo = names or sorted(DRAW)
    for name in todo:
        if name not in DRAW:
            sys.exit("draw-images: no drawing for " + name)
        w, h, background, fn = DRAW[name]
        c = Canvas(w, h, background)
        fn(c)
        save(name, c.result(), background)
        print(name)


if __name__ == "__main__":
    main(sys.argv[1:])
