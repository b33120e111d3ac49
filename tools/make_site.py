#!/usr/bin/env python3
"""Puts the browser build's site together: the page, the game and everything to install it.

    make_site.py --game build-web/bin --web web \
                 [--icon assets/pictures/menus/MainScreen_Omlette.svg] --out build-web/site

The site holds the page's files from --web, the game's kitchen.js, kitchen.wasm and kitchen.data,
the app icons (drawn from one of the game's own pictures on a rounded tile), the filled-in web
app manifest and service worker (its version is a hash of every other file, so any change to the
site makes browsers take the new one), and a .gz twin of each compressible file for the server.
The folder is built beside --out and swapped in whole.
"""

import argparse
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile
import urllib.parse
import xml.etree.ElementTree as ET
from pathlib import Path

GAME_FILES = ("kitchen.js", "kitchen.wasm", "kitchen.data")
PAGE_FILES = ("index.html", "app.js", "sw.js", "manifest.webmanifest", "links.json")
SERVICE_WORKER = "sw.js"
MANIFEST = "manifest.webmanifest"
VERSION_MARK = "'@VERSION@'"
FILES_MARK = "[/* @FILES@ */]"
COMPRESSIBLE = {".html", ".js", ".css", ".wasm", ".json", ".webmanifest", ".data", ".svg", ".txt"}

SVG_NS = "http://www.w3.org/2000/svg"
XLINK_NS = "http://www.w3.org/1999/xlink"
TILE = 1024  # the icon's drawing units; every size is rendered from it

# name, pixel size, tile shape, art width in tile units, manifest purpose (None: page only).
# A rounded tile with clear corners for browsers and launchers that show the icon as it is;
# a full square for iOS (which rounds it itself and shows clear pixels black) and for the
# maskable icon, whose art must stay inside the central circle of 80 % that every mask keeps.
ICONS = (
    ("icon-180.png", 180, "square", 640, None),
    ("icon-192.png", 192, "rounded", 640, "any"),
    ("icon-512.png", 512, "rounded", 640, "any"),
    ("icon-maskable-512.png", 512, "square", 520, "maskable"),
)
TILE_COLOURS = ("#5CC8FF", "#2F86E0")  # Sky to Ocean: the game's yellows and reds stand out
# The main menu's smiling omelette: one friendly shape that still reads at 48 px.
DEFAULT_ICON = Path(__file__).resolve().parents[1] / "assets/pictures/menus/MainScreen_Omlette.svg"


class SiteError(Exception):
    pass


# ---------------------------------------------------------------------------------------------
# Icons


def svg_length(value, what):
    try:
        return float(value.strip().removesuffix("px"))
    except (AttributeError, ValueError):
        raise SiteError(f"icon: the picture's {what} {value!r} is not a plain number") from None


def add(parent, tag, **attributes):
    """Appends an SVG element; stop_color=... is written stop-color, numbers plainly."""
    element = ET.SubElement(parent, f"{{{SVG_NS}}}{tag}")
    for name, value in attributes.items():
        text = f"{value:g}" if isinstance(value, float) else str(value)
        element.set(name.replace("_", "-"), text)
    return element


def icon_svg(art_path, shape, art_width):
    """The icon as SVG text: the picture on a plate, centred on a glossy blue tile."""
    ET.register_namespace("", SVG_NS)
    ET.register_namespace("xlink", XLINK_NS)
    try:
        art = ET.parse(art_path).getroot()
    except (OSError, ET.ParseError) as e:
        raise SiteError(f"icon: cannot read {art_path}: {e}") from None
    if art.tag != f"{{{SVG_NS}}}svg":
        raise SiteError(f"icon: {art_path} is not an SVG picture")
    if art.get("viewBox"):
        _, _, width, height = (float(v) for v in art.get("viewBox").replace(",", " ").split())
    else:
        width = svg_length(art.get("width"), "width")
        height = svg_length(art.get("height"), "height")
        art.set("viewBox", f"0 0 {width:g} {height:g}")
    art_width = float(art_width)
    art_height = art_width * height / width
    if art_height > art_width:  # a tall picture gets the same room as a wide one
        art_width, art_height = art_width * art_width / art_height, art_width

    root = ET.Element(f"{{{SVG_NS}}}svg", width=str(TILE), height=str(TILE))
    root.set("viewBox", f"0 0 {TILE} {TILE}")
    defs = add(root, "defs")
    tile = add(defs, "linearGradient", id="kitchen-icon-tile", x1=0, y1=0, x2=1, y2=1)
    add(tile, "stop", offset=0, stop_color=TILE_COLOURS[0])
    add(tile, "stop", offset=1, stop_color=TILE_COLOURS[1])
    gloss = add(defs, "radialGradient", id="kitchen-icon-gloss", cx=0.3, cy=0.18, r=0.75)
    add(gloss, "stop", offset=0, stop_color="#FFFFFF", stop_opacity=0.4)
    add(gloss, "stop", offset=1, stop_color="#FFFFFF", stop_opacity=0)

    corner = TILE * 0.22 if shape == "rounded" else 0
    for paint in ("url(#kitchen-icon-tile)", "url(#kitchen-icon-gloss)"):
        add(root, "rect", width=TILE, height=TILE, rx=corner, fill=paint)

    # The picture sits on a plate: food on a plate says "kitchen" at any size.
    centre = TILE / 2
    plate_rx, plate_ry = art_width * 0.6, art_width * 0.17
    top = (TILE - (art_height * 0.92 + plate_ry)) / 2
    plate_y = top + art_height * 0.92
    add(root, "ellipse", cx=centre + art_width * 0.02, cy=plate_y + art_width * 0.03,
        rx=plate_rx, ry=plate_ry, fill="#2B1A17", opacity=0.28)
    add(root, "ellipse", cx=centre, cy=plate_y, rx=plate_rx, ry=plate_ry,
        fill="#FFFFFF", stroke="#4A2C2A", stroke_width=art_width * 0.028)
    add(root, "ellipse", cx=centre, cy=plate_y - plate_ry * 0.08, rx=plate_rx * 0.72,
        ry=plate_ry * 0.62, fill="#FFF6E3", stroke="#E8D9C0", stroke_width=art_width * 0.016)

    for name, value in (("x", centre - art_width / 2), ("y", top), ("width", art_width),
                        ("height", art_height)):
        art.set(name, f"{value:g}")
    art.set("preserveAspectRatio", "xMidYMid meet")
    root.append(art)
    return ET.tostring(root, encoding="unicode")


def render_icons(art_path, out_dir):
    """Writes every icon into out_dir; returns the manifest's icon entries."""
    if not shutil.which("rsvg-convert"):
        raise SiteError("icon: rsvg-convert is missing (Debian package librsvg2-bin)")
    entries = []
    with tempfile.TemporaryDirectory() as scratch:
        for name, size, shape, art_width, purpose in ICONS:
            svg = Path(scratch) / f"{name}.svg"
            svg.write_text(icon_svg(art_path, shape, art_width), encoding="utf-8")
            command = ["rsvg-convert", "-w", str(size), "-h", str(size),
                       "-o", str(out_dir / name), str(svg)]
            result = subprocess.run(command, capture_output=True, text=True)
            if result.returncode != 0:
                raise SiteError(f"icon: rsvg-convert failed for {name}: {result.stderr.strip()}")
            if purpose:
                entries.append({"src": name, "sizes": f"{size}x{size}", "type": "image/png",
                                "purpose": purpose})
    return entries


# ---------------------------------------------------------------------------------------------
# Site files


def copy_page(web_dir, out_dir):
    missing = [name for name in PAGE_FILES if not (web_dir / name).is_file()]
    if missing:
        raise SiteError(f"{web_dir}: missing {', '.join(missing)}")
    for source in sorted(web_dir.rglob("*")):
        relative = source.relative_to(web_dir)
        if source.is_dir() or any(part.startswith(".") for part in relative.parts):
            continue
        if relative.as_posix() in (SERVICE_WORKER, MANIFEST):
            continue  # written filled-in below
        (out_dir / relative).parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(source, out_dir / relative)
    try:
        links = json.loads((web_dir / "links.json").read_text(encoding="utf-8"))
    except ValueError as e:
        raise SiteError(f"{web_dir / 'links.json'}: {e}") from None
    if not isinstance(links, dict) or not all(isinstance(v, str) for v in links.values()):
        raise SiteError(f"{web_dir / 'links.json'}: expected an object of link texts")


def copy_game(game_dir, out_dir):
    missing = [name for name in GAME_FILES if not (game_dir / name).is_file()]
    if missing:
        raise SiteError(f"{game_dir}: missing {', '.join(missing)} (build the browser build first)")
    for name in GAME_FILES:
        shutil.copyfile(game_dir / name, out_dir / name)


def write_manifest(web_dir, out_dir, icons):
    try:
        manifest = json.loads((web_dir / MANIFEST).read_text(encoding="utf-8"))
    except ValueError as e:
        raise SiteError(f"{web_dir / MANIFEST}: {e}") from None
    manifest["icons"] = icons
    (out_dir / MANIFEST).write_text(json.dumps(manifest, indent=2) + "\n", encoding="utf-8")


def site_files(out_dir):
    """Every file of the site as a sorted list of '/'-separated names, twins left out."""
    return sorted(
        path.relative_to(out_dir).as_posix()
        for path in out_dir.rglob("*")
        if path.is_file() and path.suffix != ".gz"
    )


def write_service_worker(web_dir, out_dir):
    """Fills in the worker; returns its version."""
    template = (web_dir / SERVICE_WORKER).read_text(encoding="utf-8")
    for mark in (VERSION_MARK, FILES_MARK):
        if template.count(mark) != 1:
            raise SiteError(f"{web_dir / SERVICE_WORKER}: expected {mark} exactly once")
    files = site_files(out_dir)
    digest = hashlib.sha256(template.encode("utf-8"))
    for name in files:
        digest.update(name.encode("utf-8") + b"\0")
        digest.update(hashlib.sha256((out_dir / name).read_bytes()).digest())
    version = digest.hexdigest()[:16]
    urls = [urllib.parse.quote(name) for name in files]
    worker = template.replace(VERSION_MARK, json.dumps(version))
    worker = worker.replace(FILES_MARK, json.dumps(urls, indent=2))
    (out_dir / SERVICE_WORKER).write_text(worker, encoding="utf-8")
    return version


def write_twins(out_dir):
    """Writes name.gz beside each compressible file that gzip makes smaller; returns their names."""
    twins = []
    for name in site_files(out_dir):
        path = out_dir / name
        if path.suffix not in COMPRESSIBLE:
            continue
        data = path.read_bytes()
        packed = gzip.compress(data, compresslevel=9, mtime=0)
        if len(packed) < len(data):
            path.with_name(path.name + ".gz").write_bytes(packed)
            twins.append(name + ".gz")
    return twins


def replace_folder(new, out):
    """Swaps the new site in for out; refuses to remove a folder that is not an earlier site."""
    old = None
    if out.exists():
        earlier_site = (out / SERVICE_WORKER).is_file() and (out / "index.html").is_file()
        if not out.is_dir() or not (earlier_site or not any(out.iterdir())):
            raise SiteError(f"{out} exists and is not a site made by this tool: not replacing it")
        old = out.with_name(f".{out.name}.old-{os.getpid()}")
        out.rename(old)
    new.rename(out)
    if old:
        shutil.rmtree(old)


def make_site(game_dir, web_dir, icon, out):
    game_dir, web_dir, icon, out = Path(game_dir), Path(web_dir), Path(icon), Path(out)
    out.parent.mkdir(parents=True, exist_ok=True)
    staging = Path(tempfile.mkdtemp(prefix=f".{out.name}.new-", dir=out.parent))
    staging.chmod(0o755)  # mkdtemp's folder is private; a site is for serving
    try:
        copy_page(web_dir, staging)
        copy_game(game_dir, staging)
        icons = render_icons(icon, staging)
        write_manifest(web_dir, staging, icons)
        version = write_service_worker(web_dir, staging)
        twins = write_twins(staging)
        files = site_files(staging)
        replace_folder(staging, out)
    except BaseException:
        shutil.rmtree(staging, ignore_errors=True)
        raise
    return version, files, twins


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", required=True,
                        help="folder with kitchen.js, kitchen.wasm and kitchen.data")
    parser.add_argument("--web", required=True, help="the page's folder (web/)")
    parser.add_argument("--icon", default=str(DEFAULT_ICON), help="SVG picture for the app icon "
                        "(default: the main menu's omelette)")
    parser.add_argument("--out", required=True, help="the site folder to write")
    args = parser.parse_args(argv)
    try:
        version, files, twins = make_site(args.game, args.web, args.icon, args.out)
    except SiteError as e:
        print(f"make_site: {e}", file=sys.stderr)
        return 1
    size = sum((Path(args.out) / name).stat().st_size for name in files)
    packed = sum(
        (Path(args.out) / (name + ".gz" if name + ".gz" in twins else name)).stat().st_size
        for name in files
    )
    print(
        f"make_site: {args.out}: version {version}, {len(files)} files, "
        f"{size / 1e6:.1f} MB ({packed / 1e6:.1f} MB gzipped)"
    )
    return 0


if __name__ == "__main__":
    sys.exit(main())
