#!/usr/bin/env python3
"""Tests of check_asset_names: reading names out of source and finding the missing ones."""

import contextlib
import io
import os
import tempfile
import textwrap
import unittest

import check_asset_names as checker


class ScanTest(unittest.TestCase):
    def test_literals_and_comments(self):
        cases = [
            # (source, literals the compiler would see)
            ('f("Hand1.png");', ["Hand1.png"]),
            ('// f("old.png");\nf("new.png");', ["new.png"]),
            ('/* f("a.png");\n   f("b.png"); */ f("c.png");', ["c.png"]),
            ('f("say \\"hi\\".png");', ['say "hi".png']),
            ('char q = \'"\'; f("x.png");', ["x.png"]),
            ('int n = 1\'000; f("y.png");', ["y.png"]),
            ('f("Dressup " /* joined */ "wow.mp3");', ["Dressup wow.mp3"]),
            ('f("a.png", "b.png");', ["a.png", "b.png"]),
            ('f(R"(raw "q".png)");', ['raw "q".png']),
        ]
        for source, expected in cases:
            with self.subTest(source=source):
                literals, _ = checker.scan(source)
                self.assertEqual([l.value for l in literals], expected)

    def test_lines_are_counted_through_comments_and_raw_strings(self):
        source = '/* one\ntwo */\nR"(a\nb)";\n"late.png"'
        literals, comments = checker.scan(source)
        self.assertEqual(literals[-1].line, 5)
        self.assertEqual(sorted(comments), [1, 2])


class ExpandTest(unittest.TestCase):
    def test_patterns(self):
        cases = [
            (
                "Level_Thumb_%d.png",
                "%d=1..3",
                ["Level_Thumb_1.png", "Level_Thumb_2.png", "Level_Thumb_3.png"],
            ),
            ("P_%d.png", "%d=1..2,5 (pencils)", ["P_1.png", "P_2.png", "P_5.png"]),
            (
                "Img_%d_%d.png",
                "%d=1..2 %d=1..2",
                ["Img_1_1.png", "Img_1_2.png", "Img_2_1.png", "Img_2_2.png"],
            ),
            ("T_%02d.png", "%d=9..10", ["T_09.png", "T_10.png"]),
        ]
        for pattern, annotation, names in cases:
            with self.subTest(pattern=pattern):
                self.assertEqual(checker.expand(pattern, annotation), names)

    def test_annotation_must_fit_the_pattern(self):
        for pattern, annotation in [
            ("A_%d.png", None),
            ("A_%d_%d.png", "%d=1..3"),
            ("A_%d.png", "%d=5..1"),
            ("A_%d.png", "%d=one"),
        ]:
            with self.subTest(pattern=pattern, annotation=annotation):
                with self.assertRaises(ValueError):
                    checker.expand(pattern, annotation)


class CheckTest(unittest.TestCase):
    """A small source tree and asset folder, with every kind of problem in it."""

    SOURCES = {
        "app/App.cpp": """
            // the music starts at launch
            play("PlayAreaBG.mp3");
            play("missing_tune.mp3");
            save("screeshot.png");  // assets: ignore (written by the game)
        """,
        "scenes/menus/LevelScreen.cpp": """
            // assets: %d=1..3
            thumb = sprintf("Level_Thumb_%d.png", k);
            other = sprintf("Level_Lock_%d.png", k);
            text = sprintf("/%d", target);
            icon = "Level_Icon_" + std::to_string(k) + ".png";
            // assets: "Level Star %d.png" %d=1..2
            star = "Level Star " + std::to_string(k) + ".png";
        """,
        "scenes/play/Drawing.h": """
            /* "not_code.png" */
            const char* page = "DrawingBook_Img_%d_%d.png";  // assets: %d=1..2 %d=1..2
            const char* fmt = "Pencil_%s.png";  // assets: %d=1..2
        """,
        "host/Notes.txt": 'This "ignored.png" is not source code.',
        "engine/Engine.cpp": 'load("engine_only.png");',
    }
    ASSETS = [
        "PlayAreaBG.mp3",
        "Level Star 1.png",
        "Level_Thumb_1.png",
        "Level_Thumb_3.png",
        "DrawingBook_Img_1_1.png",
        "DrawingBook_Img_1_2.png",
        "DrawingBook_Img_2_1.png",
        "DrawingBook_Img_2_2.png",
    ]

    def setUp(self):
        self.directory = tempfile.TemporaryDirectory()
        self.root = self.directory.name
        for relative, text in self.SOURCES.items():
            path = os.path.join(self.root, relative)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(textwrap.dedent(text).lstrip("\n"))
        self.assets = os.path.join(self.root, "build_assets")
        os.makedirs(self.assets)
        for name in self.ASSETS:
            open(os.path.join(self.assets, name), "w").close()

    def tearDown(self):
        self.directory.cleanup()

    def test_findings_name_each_problem_with_its_place(self):
        _, findings = checker.check(self.root, self.assets)
        self.assertEqual(
            sorted(str(f) for f in findings),
            [
                'app/App.cpp:3: missing asset "missing_tune.mp3"',
                'scenes/menus/LevelScreen.cpp:2: missing asset "Level_Thumb_2.png" '
                '(from "Level_Thumb_%d.png")',
                'scenes/menus/LevelScreen.cpp:3: pattern "Level_Lock_%d.png" needs a comment '
                '"assets: %d=FIRST..LAST" on its line or the line above',
                'scenes/menus/LevelScreen.cpp:5: a name pieced together at run time ("....png") '
                'needs its pattern in the comment: assets: "Name_%d.png" %d=FIRST..LAST',
                'scenes/menus/LevelScreen.cpp:7: missing asset "Level Star 2.png" '
                '(from "Level Star %d.png")',
                'scenes/play/Drawing.h:3: pattern "Pencil_%s.png" uses %s; only %d numbers '
                "can be checked",
            ],
        )

    def test_exit_status(self):
        output = io.StringIO()
        with contextlib.redirect_stdout(output):
            failing = checker.main(["--root", self.root, "--assets", self.assets])
            passing = checker.main(
                ["--root", self.root, "--assets", self.assets, "--dirs", "scenes/play/none"]
            )
        self.assertEqual((failing, passing), (1, 0))
        self.assertIn('missing asset "missing_tune.mp3"', output.getvalue())


if __name__ == "__main__":
    unittest.main()
