#!/usr/bin/env python3
"""Builds the flat runtime asset folder from the sources under assets/.

Sources (see assets/STYLE.md for the formats):
  pictures/**/*.svg          one picture each, output <stem>.png at the SVG's own pixel size
                             (except _*.svg: drawings that only feed derived pictures)
  pictures/**/derived.txt    pictures made from another picture (mirror, silhouette, ...)
  sounds/**/*.txt            sound recipe tables (sox synthesis, espeak-ng voices, tunes)
  particles/**/*.plist       particle descriptions, copied after a check of keys and texture
  fonts/*.txt                font map: output name and the system fonts to take it from

The build is incremental: an output is redone only when it is missing, older than one of
its input files, or its recipe (or this script) changed since it was made. Outputs whose
source disappeared are removed from the folder again.
"""

import argparse
import concurrent.futures
import hashlib
import json
import os
import plistlib
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
from dataclasses import dataclass
from pathlib import Path

SAMPLE_RATE = 44100
SOUND_EXTENSIONS = (".mp3", ".wav")
MP3_BITRATE = {"tune": "128"}  # kbit/s by recipe kind; others use the default below
MP3_DEFAULT_BITRATE = "96"
SAY_DEFAULTS = {"voice": "en-us+f3", "pitch": "72", "speed": "150"}

PARTICLE_NUMBER_KEYS = (
    "maxParticles angle angleVariance duration blendFuncSource blendFuncDestination "
    "startColorRed startColorGreen startColorBlue startColorAlpha "
    "startColorVarianceRed startColorVarianceGreen startColorVarianceBlue startColorVarianceAlpha "
    "finishColorRed finishColorGreen finishColorBlue finishColorAlpha "
    "finishColorVarianceRed finishColorVarianceGreen finishColorVarianceBlue "
    "finishColorVarianceAlpha startParticleSize startParticleSizeVariance finishParticleSize "
    "finishParticleSizeVariance emitterType gravityx gravityy speed speedVariance "
    "radialAcceleration radialAccelVariance tangentialAcceleration tangentialAccelVariance "
    "particleLifespan particleLifespanVariance sourcePositionx sourcePositiony "
    "sourcePositionVariancex sourcePositionVariancey rotationStart rotationStartVariance "
    "rotationEnd rotationEndVariance maxRadius maxRadiusVariance minRadius rotatePerSecond "
    "rotatePerSecondVariance"
).split()


class AssetError(Exception):
    """A problem in a source or a failed tool run, reported with where it comes from."""


@dataclass(frozen=True)
class Job:
    output: str  # file name in the flat asset folder
    kind: str  # svg, derived, sound, particle, font
    origin: str  # "file:line" for messages
    inputs: tuple  # files whose modification time matters
    recipe: tuple  # everything else that decides the output


# ---------------------------------------------------------------------------------------------
# Manifest reading


def manifest_lines(path):
    """Yields (line number, tokens) for each non-empty line; '#' starts a comment."""
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            try:
                tokens = shlex.split(line, comments=True)
            except ValueError as e:
                raise AssetError(f"{path}:{number}: {e}") from None
            if tokens:
                yield number, tokens


def svg_geometry(svg_text, origin):
    """Returns (root tag match, width, height, viewBox tuple) of an SVG document."""
    root = re.search(r"<svg\b[^>]*>", svg_text)
    if not root:
        raise AssetError(f"{origin}: no <svg> element")
    tag = root.group(0)

    def attribute(name):
        m = re.search(rf'\s{name}\s*=\s*["\']([^"\']*)["\']', tag)
        return m.group(1).strip() if m else None

    sizes = []
    for name in ("width", "height"):
        value = attribute(name)
        m = re.fullmatch(r"(\d+(?:\.\d+)?)(px)?", value or "")
        if not m:
            raise AssetError(f"{origin}: the <svg> element needs {name} in pixels, got {value!r}")
        sizes.append(float(m.group(1)))
    view_box = attribute("viewBox")
    if view_box:
        parts = re.split(r"[\s,]+", view_box)
        if len(parts) != 4 or not all(re.fullmatch(r"-?\d+(\.\d+)?", p) for p in parts):
            raise AssetError(f"{origin}: bad viewBox {view_box!r}")
        box = tuple(float(p) for p in parts)
    else:
        box = (0.0, 0.0, sizes[0], sizes[1])
    return root, sizes[0], sizes[1], box


def _colour(value):
    if not re.fullmatch(r"#[0-9a-fA-F]{6}", value):
        raise ValueError(f"expected a colour #rrggbb, got {value!r}")
    return value


def _positive(value):
    number = float(value)
    if not number > 0:
        raise ValueError(f"expected a positive number, got {value!r}")
    return value


def _unit(value):
    number = float(value)
    if not 0 <= number <= 1:
        raise ValueError(f"expected a number from 0 to 1, got {value!r}")
    return value


def _axis(value):
    if value not in ("x", "y"):
        raise ValueError(f"expected x (left-right) or y (top-bottom), got {value!r}")
    return value


# Derived picture operations: name -> one checker per argument.
DERIVED_OPERATIONS = {
    "mirror": [_axis],
    "silhouette": [_colour],
    "grey": [],
    "tint": [_colour],
    "opacity": [_unit],
    "lineart": [],
    "scale": [_positive],
}
# Arguments that may be left out, with their default value.
DERIVED_DEFAULTS = {"mirror": ["x"], "silhouette": ["#000000"]}


def parse_operations(tokens, origin):
    """Splits 'mirror silhouette #102030 scale 0.5' into [(op, [args]), ...]."""
    operations = []
    i = 0
    while i < len(tokens):
        name = tokens[i]
        if name not in DERIVED_OPERATIONS:
            known = ", ".join(DERIVED_OPERATIONS)
            raise AssetError(f"{origin}: unknown operation {name!r} (known: {known})")
        i += 1
        args = []
        for position, check in enumerate(DERIVED_OPERATIONS[name]):
            defaults = DERIVED_DEFAULTS.get(name, [])
            next_is_operation = i >= len(tokens) or tokens[i] in DERIVED_OPERATIONS
            if next_is_operation and position < len(defaults):
                args.append(defaults[position])
                continue
            if i >= len(tokens):
                raise AssetError(f"{origin}: operation {name!r} needs an argument")
            try:
                args.append(check(tokens[i]))
            except ValueError as e:
                raise AssetError(f"{origin}: {name}: {e}") from None
            i += 1
        operations.append((name, args))
    if not operations:
        raise AssetError(f"{origin}: no operation given")
    return operations


def derive_svg(svg_text, operations, origin):
    """Returns the source SVG rewritten so that rendering it yields the derived picture."""
    root, width, height, box = svg_geometry(svg_text, origin)
    end = svg_text.rfind("</svg>")
    if end < root.end():
        raise AssetError(f"{origin}: no </svg> end tag")
    body = svg_text[root.end() : end]
    bx, by, bw, bh = box
    defs = []
    styles = []
    for index, (name, args) in enumerate(operations):
        filter_id = f"derived-{index}"
        if name == "mirror":
            if args[0] == "x":
                transform = f"matrix(-1 0 0 1 {2 * bx + bw:g} 0)"
            else:
                transform = f"matrix(1 0 0 -1 0 {2 * by + bh:g})"
            body = f'<g transform="{transform}">{body}</g>'
        elif name == "scale":
            width *= float(args[0])
            height *= float(args[0])
        elif name == "opacity":
            body = f'<g opacity="{args[0]}">{body}</g>'
        elif name == "lineart":
            # Fills go, strokes stay; class "ink" keeps a fill, class "paint" drops the element.
            styles.append("*:not(.ink){fill:none !important}.paint{display:none !important}")
        elif name == "grey":
            defs.append(
                f'<filter id="{filter_id}" color-interpolation-filters="sRGB">'
                '<feColorMatrix type="saturate" values="0"/></filter>'
            )
        else:
            r, g, b = (int(args[0][k : k + 2], 16) / 255 for k in (1, 3, 5))
            if name == "silhouette":
                matrix = f"0 0 0 0 {r:.4f} 0 0 0 0 {g:.4f} 0 0 0 0 {b:.4f} 0 0 0 1 0"
            else:  # tint multiplies every colour by the given one
                matrix = f"{r:.4f} 0 0 0 0 0 {g:.4f} 0 0 0 0 0 {b:.4f} 0 0 0 0 0 1 0"
            defs.append(
                f'<filter id="{filter_id}" color-interpolation-filters="sRGB">'
                f'<feColorMatrix type="matrix" values="{matrix}"/></filter>'
            )
        if name in ("grey", "silhouette", "tint"):
            # The filter region is the whole canvas so nothing near the edges is cut off.
            defs[-1] = defs[-1].replace(
                "<filter ",
                f'<filter filterUnits="userSpaceOnUse" x="{bx:g}" y="{by:g}" '
                f'width="{bw:g}" height="{bh:g}" ',
                1,
            )
            body = f'<g filter="url(#{filter_id})">{body}</g>'
    out_width = max(1, round(width))
    out_height = max(1, round(height))
    head = (
        '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
        f'width="{out_width}" height="{out_height}" viewBox="{bx:g} {by:g} {bw:g} {bh:g}">'
    )
    style = f"<style>{''.join(styles)}</style>" if styles else ""
    return f"{head}{style}<defs>{''.join(defs)}</defs>{body}</svg>"


# ---------------------------------------------------------------------------------------------
# Tunes: a tiny score format rendered note by note with sox

NOTE_OFFSETS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note_frequency(token):
    """'A4' -> 440.0; accepts sharps (C#5) and flats (Bb3)."""
    m = re.fullmatch(r"([A-G])([#b]?)(-?\d)", token)
    if not m:
        raise ValueError(f"bad note {token!r}")
    semitone = NOTE_OFFSETS[m.group(1)] + {"#": 1, "b": -1, "": 0}[m.group(2)]
    midi = 12 * (int(m.group(3)) + 1) + semitone
    return 440.0 * 2 ** ((midi - 69) / 12)


def parse_beats(text):
    if "/" in text:
        top, bottom = text.split("/", 1)
        value = float(top) / float(bottom)
    else:
        value = float(text)
    if value <= 0:
        raise ValueError(f"note length must be positive, got {text!r}")
    return value


@dataclass
class Voice:
    name: str
    wave: str
    gain: float
    gate: float = 1.0  # sounding part of each note's slot
    attack: float = 0.01
    release: float = 0.05
    effects: tuple = ()
    notes: list = None  # [(frequencies tuple or None for a rest, beats)]


def parse_tune(text, origin):
    """Returns (tempo, repeat, [Voice]) from a tune file's text."""
    tempo, repeat, voices = None, 1, {}
    for number, line in enumerate(text.splitlines(), 1):
        where = f"{origin}:{number}"
        try:
            tokens = shlex.split(line, comments=True)
        except ValueError as e:
            raise AssetError(f"{where}: {e}") from None
        if not tokens:
            continue
        try:
            head = tokens[0]
            if head == "tempo" and len(tokens) == 2:
                tempo = float(tokens[1])
            elif head == "repeat" and len(tokens) == 2:
                repeat = int(tokens[1])
                if repeat < 1:
                    raise ValueError("repeat must be at least 1")
            elif head == "voice" and len(tokens) >= 4:
                voice = Voice(tokens[1], tokens[2], float(tokens[3]), notes=[])
                for option in tokens[4:]:
                    key, _, value = option.partition("=")
                    if key in ("gate", "attack", "release"):
                        setattr(voice, key, float(value))
                    elif key == "fx":
                        voice.effects = tuple(shlex.split(value))
                    else:
                        raise ValueError(f"unknown voice option {option!r}")
                voices[voice.name] = voice
            elif head.endswith(":") and head[:-1] in voices:
                for token in tokens[1:]:
                    pitch, _, beats = token.partition(":")
                    length = parse_beats(beats) if beats else 1.0
                    if pitch == "r":
                        freqs = None
                    elif pitch == "x":
                        freqs = (0.0,)  # unpitched: noise waves ignore the frequency
                    else:
                        freqs = tuple(note_frequency(p) for p in pitch.split("+"))
                    voices[head[:-1]].notes.append((freqs, length))
            else:
                raise ValueError(f"cannot read {line.strip()!r}")
        except ValueError as e:
            raise AssetError(f"{where}: {e}") from None
    if not tempo or tempo <= 0:
        raise AssetError(f"{origin}: needs a 'tempo BPM' line")
    if not voices:
        raise AssetError(f"{origin}: no voice")
    lengths = {name: sum(b for _, b in v.notes) for name, v in voices.items()}
    if len(set(lengths.values())) != 1:
        raise AssetError(f"{origin}: voices differ in length (beats): {lengths}")
    return tempo, repeat, list(voices.values())


# ---------------------------------------------------------------------------------------------
# Collecting the jobs


class Sources:
    """Reads every manifest under the source folder into jobs."""

    def __init__(self, root, tools):
        self.root = Path(root)
        self.tools = tools
        self.jobs = {}
        self.errors = []

    def add(self, job):
        other = self.jobs.get(job.output)
        if other:
            self.errors.append(f"{job.origin}: {job.output!r} is already made by {other.origin}")
        else:
            self.jobs[job.output] = job

    def collect(self):
        for reader in (
            self.read_pictures,
            self.read_derived,
            self.read_sounds,
            self.read_fonts,
            self.read_particles,
        ):
            try:
                reader()
            except AssetError as e:
                self.errors.append(str(e))
        return self

    def files(self, folder, pattern):
        base = self.root / folder
        return sorted(base.rglob(pattern)) if base.is_dir() else []

    def read_pictures(self):
        for svg in self.files("pictures", "*.svg"):
            if not svg.name.startswith("_"):  # "_Name.svg" only feeds derived pictures
                self.add(Job(svg.stem + ".png", "svg", str(svg), (str(svg),), ()))

    def read_derived(self):
        # A source is named by the picture it makes, or by its file name if it starts with "_".
        svgs = {
            p.name if p.name.startswith("_") else p.stem + ".png": p
            for p in self.files("pictures", "*.svg")
        }
        for manifest in self.files("pictures", "derived.txt"):
            for number, tokens in manifest_lines(manifest):
                origin = f"{manifest}:{number}"
                if len(tokens) < 3:
                    self.errors.append(f"{origin}: expected OUTPUT SOURCE OPERATION...")
                    continue
                output, source = tokens[0], tokens[1]
                if not output.endswith(".png"):
                    self.errors.append(f"{origin}: {output!r} must end in .png")
                    continue
                if source not in svgs:
                    self.errors.append(f"{origin}: no SVG picture makes {source!r}")
                    continue
                try:
                    operations = parse_operations(tokens[2:], origin)
                except AssetError as e:
                    self.errors.append(str(e))
                    continue
                recipe = tuple((name, tuple(args)) for name, args in operations)
                self.add(Job(output, "derived", origin, (str(svgs[source]),), recipe))

    def read_sounds(self):
        for table in self.files("sounds", "*.txt"):
            for number, tokens in manifest_lines(table):
                origin = f"{table}:{number}"
                if len(tokens) < 3:
                    self.errors.append(f"{origin}: expected OUTPUT KIND ARGUMENTS...")
                    continue
                output, kind, args = tokens[0], tokens[1], tuple(tokens[2:])
                if not output.endswith(SOUND_EXTENSIONS):
                    self.errors.append(f"{origin}: {output!r}: sounds are .mp3 or .wav")
                    continue
                if kind not in ("sox", "say", "tune"):
                    self.errors.append(f"{origin}: unknown kind {kind!r} (sox, say or tune)")
                    continue
                problem = sound_arguments_problem(kind, args)
                if problem:
                    self.errors.append(f"{origin}: {problem}")
                    continue
                inputs = ()
                if kind == "tune":
                    score = table.parent / args[0]
                    if not score.is_file():
                        self.errors.append(f"{origin}: no tune file {score}")
                        continue
                    args = (str(score),) + args[1:]
                    inputs = (str(score),)
                self.add(Job(output, "sound", origin, inputs, (kind,) + args))

    def read_fonts(self):
        for table in self.files("fonts", "*.txt"):
            for number, tokens in manifest_lines(table):
                origin = f"{table}:{number}"
                if len(tokens) < 2:
                    self.errors.append(f"{origin}: expected OUTPUT CANDIDATE...")
                    continue
                found = find_font(tokens[1:], self.tools.get("fc-list"))
                if not found:
                    self.errors.append(
                        f"{origin}: none of the fonts for {tokens[0]!r} is installed: "
                        + " ".join(tokens[1:])
                    )
                    continue
                self.add(Job(tokens[0], "font", origin, (found,), (found,)))

    def read_particles(self):
        # Runs last: a description's texture must be one of the pictures collected before.
        for description in self.files("particles", "*.plist"):
            origin = str(description)
            try:
                texture = check_particle(description)
            except AssetError as e:
                self.errors.append(str(e))
                continue
            if texture not in self.jobs:
                self.errors.append(f"{origin}: texture {texture!r} is not a built picture")
                continue
            self.add(Job(description.name, "particle", origin, (str(description),), ()))


def sound_arguments_problem(kind, args):
    """What is wrong with a recipe's arguments, or None."""
    if kind == "say":
        for option in args[1:]:
            key, equals, _ = option.partition("=")
            if not equals or key not in SAY_DEFAULTS:
                return (
                    f"say takes TEXT and {', '.join(k + '=' for k in SAY_DEFAULTS)}, not {option!r}"
                )
    if kind == "tune" and len(args) != 1:
        return "tune takes just the score file"
    return None


def find_font(candidates, fc_list):
    """First candidate that exists: an absolute path, or 'fc:PATTERN' asked of fontconfig."""
    for candidate in candidates:
        if candidate.startswith("fc:"):
            if not fc_list:
                continue
            result = subprocess.run(
                [fc_list, candidate[3:], "file"], capture_output=True, text=True, check=False
            )
            files = sorted(line.rstrip(": \n") for line in result.stdout.splitlines() if line)
            if files:
                return files[0]
        elif os.path.isfile(candidate):
            return candidate
    return None


def check_particle(path):
    """Checks the particle description's keys; returns its texture file name."""
    try:
        with open(path, "rb") as f:
            data = plistlib.load(f)
    except Exception as e:  # plistlib raises several kinds of parse errors
        raise AssetError(f"{path}: not a property list: {e}") from None
    if not isinstance(data, dict):
        raise AssetError(f"{path}: the property list must hold a dictionary")
    problems = [
        key
        for key in PARTICLE_NUMBER_KEYS
        if not isinstance(data.get(key), (int, float)) or isinstance(data.get(key), bool)
    ]
    if problems:
        raise AssetError(f"{path}: missing or non-numeric keys: {', '.join(problems)}")
    rate = data.get("emissionRate", 0.0)
    if not isinstance(rate, (int, float)) or isinstance(rate, bool) or rate < 0:
        raise AssetError(f"{path}: emissionRate, when given, must be a number of at least 0")
    if data["emitterType"] not in (0, 1):
        raise AssetError(f"{path}: emitterType must be 0 (gravity) or 1 (radius)")
    texture = data.get("textureFileName")
    if not isinstance(texture, str) or not texture:
        raise AssetError(f"{path}: textureFileName must name a picture")
    return texture


# ---------------------------------------------------------------------------------------------
# Making one output (runs in a worker process)


def run(command, origin, stdin=None):
    result = subprocess.run(command, input=stdin, capture_output=True, check=False)
    if result.returncode != 0:
        message = result.stderr.decode(errors="replace").strip()
        raise AssetError(f"{origin}: {Path(command[0]).name} failed: {message}")


def make_picture(job, tools, target, work):
    source = Path(job.inputs[0])
    if job.kind == "svg":
        text = source.read_text(encoding="utf-8")
        svg_geometry(text, job.origin)  # size check only
        run([tools["rsvg-convert"], "-o", str(target), str(source)], job.origin)
        return
    operations = [(name, list(args)) for name, args in job.recipe]
    text = derive_svg(source.read_text(encoding="utf-8"), operations, job.origin)
    run([tools["rsvg-convert"], "-o", str(target)], job.origin, stdin=text.encode())


# The praise and instruction voices: festival's HTS voice of a US English
# woman, lifted and quickened a little into a cheerful young helper. Without
# it, espeak-ng's formant voice stands in.
FESTIVAL_VOICE = "cmu_us_slt_arctic_hts"
FESTIVAL_VOICE_DIR = Path("/usr/share/festival/voices/us") / FESTIVAL_VOICE
HELPER_LIFT_CENTS = 250
HELPER_TEMPO = 1.06
# A recipe's pitch and speed are espeak-ng's (pitch 0-99, words per minute);
# for festival they move the helper's lift and tempo from the defaults.
CENTS_PER_PITCH_STEP = 12


def festival_voice(tools):
    """The festival voice the voices are made with, or None for espeak-ng."""
    if tools.get("text2wave") and FESTIVAL_VOICE_DIR.is_dir():
        return FESTIVAL_VOICE
    return None


def say_engine(tools):
    return festival_voice(tools) or "espeak-ng"


def make_say(args, tools, wav, work, origin):
    text, options = args[0], dict(SAY_DEFAULTS, **dict(a.split("=", 1) for a in args[1:]))
    spoken = work / "spoken.wav"
    voice = festival_voice(tools)
    shape = []
    if voice:
        # The text goes in on stdin, so nothing in it is read as Scheme.
        speak = [tools["text2wave"], "-eval", f"(voice_{voice})", "-o", str(spoken)]
        run(speak, origin, stdin=text.encode())
        lift = HELPER_LIFT_CENTS + (int(options["pitch"]) - int(SAY_DEFAULTS["pitch"])) * CENTS_PER_PITCH_STEP
        tempo = HELPER_TEMPO * int(options["speed"]) / int(SAY_DEFAULTS["speed"])
        shape = ["pitch", str(lift), "tempo", "-s", f"{tempo:.3f}"]
    else:
        speak = [tools["espeak-ng"], "-v", options["voice"], "-p", options["pitch"]]
        speak += ["-s", options["speed"], "-a", "180", "-w", str(spoken), text]
        run(speak, origin)
    # Trim the silence the synthesiser leaves around the words, ease the cut
    # ends in and out so they do not click, keep a short tail, full level.
    convert = [tools["sox"], str(spoken), "-r", str(SAMPLE_RATE), "-b", "16", "-c", "1", str(wav)]
    trim = ["silence", "1", "0.01", "0.3%", "reverse", "silence", "1", "0.01", "0.3%"]
    # (a fade in while reversed is the fade out)
    ease = ["fade", "q", "0.04", "reverse", "fade", "q", "0.005"]
    run(convert + shape + trim + ease + ["pad", "0.02", "0.1", "norm", "-1"], origin)


def make_sox(args, tools, wav, origin):
    channels = "1"
    if args and args[0].startswith("channels="):
        channels, args = args[0].split("=", 1)[1], args[1:]
    rate = str(SAMPLE_RATE)
    run(
        [tools["sox"], "-r", rate, "-c", channels, "-n", "-b", "16", "-c", "1", str(wav)]
        + list(args),
        origin,
    )


def make_tune(args, tools, wav, work, origin):
    score = Path(args[0])
    tempo, repeat, voices = parse_tune(score.read_text(encoding="utf-8"), str(score))
    samples_per_beat = SAMPLE_RATE * 60.0 / tempo
    sox, rate = tools["sox"], str(SAMPLE_RATE)
    tracks = []
    for voice in voices:
        cache, parts, beat = {}, [], 0.0
        for freqs, beats in voice.notes:
            # Slots are cut from one beat grid so every voice has the same sample count.
            start, beat = round(beat * samples_per_beat), beat + beats
            slot = round(beat * samples_per_beat) - start
            key = (freqs, slot)
            if key not in cache:
                note = work / f"{voice.name}-{len(cache)}.wav"
                head = [sox, "-r", rate, "-c", str(len(freqs or (0,))), "-n", "-b", "16"]
                head += ["-c", "1", str(note)]
                if freqs is None:
                    run(head + ["trim", "0", f"{slot}s"], origin)
                else:
                    sounding = max(1, min(slot, round(slot * voice.gate)))
                    synth = ["synth", f"{sounding}s"]
                    for f in freqs:
                        synth += [voice.wave, f"{f:.3f}"]
                    fade = ["fade", "q", f"{voice.attack}", f"{sounding}s", f"{voice.release}"]
                    pad = ["pad", "0", f"{slot - sounding}s"]
                    run(head + synth + fade + ["gain", f"{voice.gain}"] + pad, origin)
                cache[key] = note
            parts.append(str(cache[key]))
        track = work / f"track-{voice.name}.wav"
        run([sox] + parts + [str(track)] + list(voice.effects), origin)
        tracks.append(str(track))
    mix = ([sox, "-m"] + tracks) if len(tracks) > 1 else [sox] + tracks
    # Cut effect tails (reverb) back to the score so the loop keeps its exact length.
    total = round(beat * samples_per_beat)
    effects = ["trim", "0", f"{total}s", "norm", "-3"]
    effects += ["repeat", str(repeat - 1)] if repeat > 1 else []
    run(mix + ["-b", "16", str(wav)] + effects, origin)


def make_sound(job, tools, target, work):
    kind, args = job.recipe[0], job.recipe[1:]
    wav = work / "sound.wav"
    if kind == "say":
        make_say(args, tools, wav, work, job.origin)
    elif kind == "sox":
        make_sox(args, tools, wav, job.origin)
    else:
        make_tune(args, tools, wav, work, job.origin)
    if job.output.endswith(".wav"):
        os.replace(wav, target)
        return
    bitrate = MP3_BITRATE.get(kind, MP3_DEFAULT_BITRATE)
    run([tools["lame"], "--quiet", "-m", "m", "-b", bitrate, str(wav), str(target)], job.origin)


def make_copy(job, tools, target, work):
    shutil.copyfile(job.inputs[0], target)


MAKERS = {
    "svg": make_picture,
    "derived": make_picture,
    "sound": make_sound,
    "particle": make_copy,
    "font": make_copy,
}


def make(job, tools, out_dir, work_root):
    """Makes one output in a scratch folder, then moves it in; returns an error or None."""
    try:
        with tempfile.TemporaryDirectory(dir=work_root) as scratch:
            work = Path(scratch)
            target = work / ("out" + Path(job.output).suffix)
            MAKERS[job.kind](job, tools, target, work)
            final = Path(out_dir) / job.output
            shutil.move(str(target), str(final))
        # An input dated in the future (clock skew, copied files) must not keep the
        # output out of date forever.
        newest = max((os.stat(p).st_mtime_ns for p in job.inputs), default=0)
        if os.stat(final).st_mtime_ns < newest:
            os.utime(final, ns=(newest, newest))
        return None
    except AssetError as e:
        return str(e)
    except OSError as e:
        return f"{job.origin}: {e}"


# ---------------------------------------------------------------------------------------------
# Incremental bookkeeping


def recipe_hash(job, script_hash, tools):
    # A voice made by the other synthesiser is out of date.
    engine = say_engine(tools) if job.kind == "sound" and job.recipe[0] == "say" else None
    text = json.dumps([script_hash, job.kind, job.recipe, job.inputs, engine])
    return hashlib.sha1(text.encode()).hexdigest()


def is_current(job, out_dir, state, digest):
    if state.get(job.output) != digest:
        return False
    try:
        made = os.stat(Path(out_dir) / job.output).st_mtime_ns
        return all(os.stat(p).st_mtime_ns <= made for p in job.inputs)
    except OSError:
        return False


def load_state(path):
    try:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        return data if isinstance(data, dict) else {}
    except (OSError, ValueError):
        return {}


def save_state(path, state):
    path = Path(path)
    path.parent.mkdir(parents=True, exist_ok=True)
    temporary = path.with_suffix(".tmp")
    temporary.write_text(json.dumps(state, indent=0, sort_keys=True), encoding="utf-8")
    os.replace(temporary, path)


def find_tools(overrides):
    names = ("rsvg-convert", "sox", "lame", "espeak-ng", "text2wave", "fc-list")
    tools = {name: shutil.which(name) for name in names}
    for item in overrides:
        name, _, path = item.partition("=")
        tools[name] = path
    return tools


def programs_for(job, tools):
    if job.kind in ("svg", "derived"):
        return {"rsvg-convert"}
    if job.kind != "sound":
        return set()
    programs = {"sox"}
    if job.output.endswith(".mp3"):
        programs.add("lame")
    if job.recipe[0] == "say":
        programs.add("text2wave" if festival_voice(tools) else "espeak-ng")
    return programs


def build(source, out_dir, state_path, jobs=None, tool_overrides=(), log=print):
    """Brings out_dir up to date; returns the list of error messages (empty on success)."""
    tools = find_tools(tool_overrides)
    sources = Sources(source, tools).collect()
    # A broken manifest line is reported, but everything else is still brought up to date.
    errors = list(sources.errors)
    out_dir = Path(out_dir)
    out_dir.mkdir(parents=True, exist_ok=True)
    state = load_state(state_path)
    script_hash = hashlib.sha1(Path(__file__).read_bytes()).hexdigest()

    for stale in sorted(set(state) - set(sources.jobs)):
        (out_dir / stale).unlink(missing_ok=True)
        del state[stale]
        log(f"assets: removed {stale}")

    digests = {name: recipe_hash(job, script_hash, tools) for name, job in sources.jobs.items()}
    todo = [
        job
        for name, job in sorted(sources.jobs.items())
        if not is_current(job, out_dir, state, digests[name])
    ]
    if not todo:
        save_state(state_path, state)
        log(f"assets: up to date ({len(sources.jobs)} files)")
        return errors

    missing = sorted({p for job in todo for p in programs_for(job, tools) if not tools.get(p)})
    if missing:
        return errors + [f"assets: needed program(s) not found: {', '.join(missing)}"]

    work_root = Path(state_path).parent / "asset-work"
    work_root.mkdir(parents=True, exist_ok=True)
    with concurrent.futures.ProcessPoolExecutor(max_workers=jobs) as pool:
        futures = {pool.submit(make, job, tools, out_dir, work_root): job for job in todo}
        for count, future in enumerate(concurrent.futures.as_completed(futures), 1):
            job = futures[future]
            error = future.result()
            if error:
                errors.append(error)
                state.pop(job.output, None)
            else:
                state[job.output] = digests[job.output]
                log(f"[{count}/{len(todo)}] {job.output}")
    save_state(state_path, state)
    return errors


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source", required=True, help="the assets/ source folder")
    parser.add_argument("--out", required=True, help="the flat runtime asset folder")
    parser.add_argument("--state", required=True, help="file that records what was built")
    parser.add_argument("-j", "--jobs", type=int, default=None, help="parallel tool runs")
    parser.add_argument(
        "--tool", action="append", default=[], metavar="NAME=PATH", help="program to use"
    )
    args = parser.parse_args(argv)
    errors = build(args.source, args.out, args.state, args.jobs, args.tool)
    for error in errors:
        print(f"error: {error}", file=sys.stderr)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
