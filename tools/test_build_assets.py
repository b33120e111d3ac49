#!/usr/bin/env python3
"""Tests of build_assets: manifests, derived pictures, tunes and the incremental build."""

import os
import shutil
import struct
import tempfile
import textwrap
import unittest
import zlib
from pathlib import Path

import build_assets as pipeline

HAVE_TOOLS = all(shutil.which(t) for t in ("rsvg-convert", "sox"))


def read_png(path):
    """Returns (width, height, rows of (r, g, b, a)) of an 8-bit RGBA PNG as rsvg-convert writes."""
    data = Path(path).read_bytes()
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos : pos + 8])
        body = data[pos + 8 : pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour_type = header[:4]
    assert (depth, colour_type) == (8, 6), "expected 8-bit RGBA"
    raw, stride, rows, previous = zlib.decompress(idat), width * 4, [], bytearray(width * 4)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(
            raw[y * (stride + 1) + 1 : (y + 1) * (stride + 1)]
        )
        for x in range(stride):
            left = line[x - 4] if x >= 4 else 0
            up, corner = previous[x], previous[x - 4] if x >= 4 else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[x] = (
                    line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)
                ) & 255
        rows.append([tuple(line[i : i + 4]) for i in range(0, stride, 4)])
        previous = line
    return width, height, rows


# A 40 x 20 picture: red left half with a dark outline square, transparent right half.
PICTURE = """<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 40 20">
  <rect x="0" y="0" width="20" height="20" fill="#FF0000"/>
  <rect x="4" y="4" width="12" height="12" fill="#00FF00" stroke="#0000FF" stroke-width="2"/>
  <rect class="ink" x="9" y="9" width="2" height="2" fill="#000000"/>
</svg>
"""


class OperationsTest(unittest.TestCase):
    def test_parse(self):
        cases = [
            (["mirror"], [("mirror", ["x"])]),
            (["mirror", "y", "grey"], [("mirror", ["y"]), ("grey", [])]),
            (["silhouette", "scale", "0.5"], [("silhouette", ["#000000"]), ("scale", ["0.5"])]),
            (["silhouette", "#102030"], [("silhouette", ["#102030"])]),
            (["tint", "#FFaa00", "opacity", "0.5"], [("tint", ["#FFaa00"]), ("opacity", ["0.5"])]),
        ]
        for tokens, expected in cases:
            with self.subTest(tokens=tokens):
                self.assertEqual(pipeline.parse_operations(tokens, "t"), expected)

    def test_parse_errors(self):
        for tokens in (["blur"], ["scale"], ["scale", "-1"], ["tint", "red"], ["mirror", "z"], []):
            with self.subTest(tokens=tokens):
                with self.assertRaises(pipeline.AssetError):
                    pipeline.parse_operations(tokens, "t")

    def test_svg_needs_pixel_size(self):
        with self.assertRaises(pipeline.AssetError):
            pipeline.svg_geometry('<svg width="10mm" height="10">', "t")


@unittest.skipUnless(HAVE_TOOLS, "needs rsvg-convert and sox")
class DerivedPictureTest(unittest.TestCase):
    def render(self, operations):
        text = pipeline.derive_svg(PICTURE, pipeline.parse_operations(operations.split(), "t"), "t")
        with tempfile.TemporaryDirectory() as work:
            out = os.path.join(work, "out.png")
            pipeline.run([shutil.which("rsvg-convert"), "-o", out], "t", stdin=text.encode())
            return read_png(out)

    def test_operations_change_the_pixels(self):
        # (operations, size, pixel probes: (x, y) -> rgba)
        cases = [
            ("grey", (40, 20), {(1, 1): (54, 54, 54, 255), (30, 10): (0, 0, 0, 0)}),
            ("mirror", (40, 20), {(38, 1): (255, 0, 0, 255), (1, 1): (0, 0, 0, 0)}),
            ("mirror y", (40, 20), {(1, 18): (255, 0, 0, 255), (30, 10): (0, 0, 0, 0)}),
            (
                "silhouette #102030",
                (40, 20),
                {(1, 1): (16, 32, 48, 255), (8, 8): (16, 32, 48, 255)},
            ),
            ("tint #808080", (40, 20), {(1, 1): (128, 0, 0, 255)}),
            ("opacity 0.5", (40, 20), {(1, 1): (255, 0, 0, 128)}),
            ("scale 0.5", (20, 10), {(0, 0): (255, 0, 0, 255), (15, 5): (0, 0, 0, 0)}),
            # line art keeps the outline stroke and the "ink" fill, drops the other fills
            (
                "lineart",
                (40, 20),
                {
                    (1, 1): (0, 0, 0, 0),
                    (4, 10): (0, 0, 255, 255),
                    (7, 7): (0, 0, 0, 0),
                    (10, 10): (0, 0, 0, 255),
                },
            ),
        ]
        for operations, size, probes in cases:
            with self.subTest(operations=operations):
                width, height, rows = self.render(operations)
                self.assertEqual((width, height), size)
                for (x, y), rgba in probes.items():
                    for got, want in zip(rows[y][x], rgba):
                        self.assertAlmostEqual(got, want, delta=2, msg=f"pixel {(x, y)}")


class TuneTest(unittest.TestCase):
    def test_note_frequencies(self):
        for note, hertz in [
            ("A4", 440.0),
            ("C4", 261.626),
            ("A#4", 466.164),
            ("Bb3", 233.082),
            ("C-1", 8.176),
        ]:
            with self.subTest(note=note):
                self.assertAlmostEqual(pipeline.note_frequency(note), hertz, places=2)

    def test_score(self):
        tempo, repeat, voices = pipeline.parse_tune(
            textwrap.dedent(
                """
                tempo 120
                repeat 2
                voice lead pluck -6 gate=0.5 fx="lowpass 3000"
                voice drum whitenoise -20
                lead: C5 E5:0.5 r:1/2 C4+E4+G4:2
                drum: x:4
                """
            ),
            "t",
        )
        lead, drum = voices
        self.assertEqual(
            (tempo, repeat, lead.gate, lead.effects), (120, 2, 0.5, ("lowpass", "3000"))
        )
        self.assertEqual([beats for _, beats in lead.notes], [1, 0.5, 0.5, 2])
        self.assertIsNone(lead.notes[2][0])
        self.assertEqual(len(lead.notes[3][0]), 3)
        self.assertEqual(drum.notes, [((0.0,), 4.0)])

    def test_score_errors(self):
        for text in (
            "voice a sine 0\na: C4",  # no tempo
            "tempo 100\nvoice a sine 0\nvoice b sine 0\na: C4 D4\nb: C4",  # lengths differ
            "tempo 100\nvoice a sine 0 loud=1\na: C4",  # unknown option
            "tempo 100\nvoice a sine 0\na: H4",  # bad note
            "tempo 100\nvoice a sine 0\nb: C4",  # unknown voice
        ):
            with self.subTest(text=text):
                with self.assertRaises(pipeline.AssetError):
                    pipeline.parse_tune(text, "t")


@unittest.skipUnless(HAVE_TOOLS, "needs rsvg-convert and sox")
class BuildTest(unittest.TestCase):
    """Builds a small source tree and checks what a second build does."""

    def setUp(self):
        self.directory = tempfile.TemporaryDirectory()
        root = Path(self.directory.name)
        self.source, self.out, self.state = root / "assets", root / "out", root / "state.json"
        self.write("pictures/g/Box.svg", PICTURE)
        self.write("pictures/g/Dot.svg", PICTURE.replace("#FF0000", "#FFFF00"))
        self.write("pictures/g/_Page.svg", PICTURE)
        self.write(
            "pictures/g/derived.txt",
            '"Box_shadow.png" "Box.png" silhouette\n"Page_line.png" "_Page.svg" lineart\n',
        )
        self.write(
            "sounds/g/sounds.txt",
            '"tick one.wav"  sox synth 0.05 sine 1000\n"tock.wav" sox synth 0.05 sine 500\n',
        )
        self.write(
            "fonts/fonts.txt", f'"Round.ttf" /no/such/font.ttf {self.source}/fonts/fonts.txt\n'
        )
        plist = Path(__file__).resolve().parent.parent / "assets/particles/shared/smoke1.plist"
        self.write(
            "particles/g/puff.plist", plist.read_text().replace("Particle_Smoke.png", "Dot.png")
        )
        self.logs = []

    def tearDown(self):
        self.directory.cleanup()

    def write(self, relative, text):
        path = self.source / relative
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")

    def build(self):
        self.logs = []
        errors = pipeline.build(self.source, self.out, self.state, jobs=2, log=self.logs.append)
        return errors, sorted(line.split("] ", 1)[1] for line in self.logs if line.startswith("["))

    def test_second_build_does_only_what_changed(self):
        expected = [
            "Box.png",
            "Box_shadow.png",
            "Dot.png",
            "Page_line.png",
            "Round.ttf",
            "puff.plist",
            "tick one.wav",
            "tock.wav",
        ]
        self.assertEqual(self.build(), ([], expected))
        self.assertEqual(sorted(os.listdir(self.out)), expected)
        self.assertEqual(self.build(), ([], []))
        self.assertEqual(self.logs, ["assets: up to date (8 files)"])

        # a newer source redoes its picture and the pictures derived from it
        later = os.stat(self.out / "Box.png").st_mtime + 10
        os.utime(self.source / "pictures/g/Box.svg", (later, later))
        self.assertEqual(self.build(), ([], ["Box.png", "Box_shadow.png"]))

        # an edited recipe line redoes that sound only
        self.write(
            "sounds/g/sounds.txt",
            '"tick one.wav" sox synth 0.05 sine 1000\n"tock.wav" sox synth 0.1 sine 500\n',
        )
        self.assertEqual(self.build(), ([], ["tock.wav"]))

        # an output that was deleted is made again; one whose source went away is removed
        (self.out / "Dot.png").unlink()
        self.write("pictures/g/derived.txt", "")
        self.assertEqual(self.build(), ([], ["Dot.png"]))
        self.assertNotIn("Box_shadow.png", os.listdir(self.out))

    def test_source_errors_are_reported_and_the_rest_is_built(self):
        self.write("pictures/h/Box.svg", PICTURE)
        self.write(
            "pictures/g/derived.txt", '"Lost.png" "Nothing.png" mirror\n"Bad.png" "Box.png" blur\n'
        )
        self.write(
            "particles/g/puff.plist",
            (self.source / "particles/g/puff.plist").read_text().replace("Dot.png", "Gone.png"),
        )
        self.write(
            "sounds/g/sounds.txt",
            '"beep.ogg" sox synth 0.1 sine 400\n"tick.wav" sox synth 0.05 sine 1000\n',
        )
        errors, built = self.build()
        problems = "\n".join(errors)
        for expected in (
            "already made by",
            "Nothing.png",
            "unknown operation 'blur'",
            "Gone.png",
            "beep.ogg",
        ):
            self.assertIn(expected, problems)
        self.assertIn("tick.wav", built)

    def test_failed_tool_run_names_the_recipe_and_is_retried(self):
        self.write("sounds/g/sounds.txt", '"bad.wav" sox synth 0.1 nosuchwave 400\n')
        for _ in range(2):
            errors, built = self.build()
            self.assertEqual(len(errors), 1)
            self.assertIn("sounds.txt:1", errors[0])
            self.assertNotIn("bad.wav", built)


class VoiceTest(unittest.TestCase):
    """The voices come from festival's voice where it is installed, else espeak-ng."""

    def setUp(self):
        self.directory = tempfile.TemporaryDirectory()
        root = Path(self.directory.name)
        self.source, self.out, self.state = root / "assets", root / "out", root / "state.json"
        (self.source / "sounds/g").mkdir(parents=True)
        (self.source / "sounds/g/sounds.txt").write_text('"hi.wav" say "Hello!" pitch=84\n')
        self.calls = root / "calls.txt"
        # Stand-ins that log how they were called and speak a short tone.
        sox = shutil.which("sox")
        self.tools = []
        for name, output in (("text2wave", '"$4"'), ("espeak-ng", '"${10}"')):
            script = root / name
            script.write_text(
                f'#!/bin/sh\necho "{name} $*" >> "{self.calls}"\n'
                f"{sox} -n -r 22050 -c 1 {output} synth 0.3 sine 220\n"
            )
            script.chmod(0o755)
            self.tools.append(f"{name}={script}")
        self.voice_dir = root / "voices" / pipeline.FESTIVAL_VOICE
        self.saved_voice_dir = pipeline.FESTIVAL_VOICE_DIR
        pipeline.FESTIVAL_VOICE_DIR = self.voice_dir

    def tearDown(self):
        pipeline.FESTIVAL_VOICE_DIR = self.saved_voice_dir
        self.directory.cleanup()

    def build(self):
        self.calls.unlink(missing_ok=True)
        errors = pipeline.build(
            self.source, self.out, self.state, jobs=1, tool_overrides=self.tools, log=lambda _: None
        )
        self.assertEqual(errors, [])
        return self.calls.read_text().split()[0] if self.calls.exists() else None

    def test_the_voice_installed_speaks_and_a_change_of_voice_remakes_it(self):
        self.assertEqual(self.build(), "espeak-ng")
        self.assertTrue((self.out / "hi.wav").exists())
        self.voice_dir.mkdir(parents=True)
        self.assertEqual(self.build(), "text2wave")
        self.assertEqual(self.build(), None)
        self.voice_dir.rmdir()
        self.assertEqual(self.build(), "espeak-ng")


if __name__ == "__main__":
    unittest.main()
