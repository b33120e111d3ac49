#!/usr/bin/env python3
"""Draws every picture of the asset folder, with its name and size, onto PNG contact sheets.

The pictures sit on a checkerboard so that translucent and white art stays visible; small
pictures keep their own size and big ones are shrunk to fit a cell. Uses ImageMagick's
montage (Debian package imagemagick).
"""

import argparse
import glob
import os
import shutil
import subprocess
import sys

PER_SHEET = 30  # 5 columns by 6 rows
LABEL_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"


def sheets(pictures, per_sheet=PER_SHEET):
    return [pictures[i : i + per_sheet] for i in range(0, len(pictures), per_sheet)]


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", required=True, help="the built asset folder")
    parser.add_argument("--out", required=True, help="sheet path prefix: PREFIX_01.png, ...")
    parser.add_argument("--montage", default=shutil.which("montage"), help="montage program")
    args = parser.parse_args(argv)
    if not args.montage:
        print("error: ImageMagick's montage is needed: apt-get install -y imagemagick")
        return 1
    pictures = sorted(glob.glob(os.path.join(glob.escape(args.assets), "*.png")), key=str.lower)
    if not pictures:
        print(f"error: no pictures in {args.assets}")
        return 1
    for old in glob.glob(glob.escape(args.out) + "_*.png"):
        os.remove(old)
    font = ["-font", LABEL_FONT] if os.path.isfile(LABEL_FONT) else []
    for number, group in enumerate(sheets(pictures), 1):
        target = f"{args.out}_{number:02d}.png"
        command = [args.montage, "-label", "%f\\n%wx%h", *font, "-pointsize", "11"]
        command += ["-texture", "pattern:checkerboard", "-background", "none"]
        command += ["-geometry", "180x180>+70+14", "-tile", "5x", *group, target]
        result = subprocess.run(command, capture_output=True, text=True, check=False)
        if result.returncode != 0:
            print(f"error: montage failed: {result.stderr.strip()}")
            return 1
        print(f"contact sheet: {target} ({len(group)} pictures)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
