#!/usr/bin/env python3
"""Tests of make_site (the browser build's site) and serve_site (its local server)."""

import gzip
import http.client
import json
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

TOOLS = Path(__file__).resolve().parent
sys.path.insert(0, str(TOOLS))

import make_site  # noqa: E402

ROOT = TOOLS.parent
WEB = ROOT / "web"
ICON = ROOT / "assets" / "pictures" / "menus" / "MainScreen_Omlette.svg"
HAVE_RSVG = shutil.which("rsvg-convert") is not None


def fake_game(folder):
    """A stand-in for the browser build's three files, compressible like the real ones."""
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "kitchen.js").write_text("var createKitchen = (m) => Promise.resolve(m);\n" * 50)
    (folder / "kitchen.wasm").write_bytes(b"\0asm\1\0\0\0" + bytes(range(64)) * 64)
    (folder / "kitchen.data").write_bytes(b"picture and sound " * 500)
    return folder


def service_worker(site):
    """(version, files) as written into the site's sw.js."""
    text = (site / "sw.js").read_text()
    version = re.search(r"const VERSION = (\"[^\"]*\");", text)
    files = re.search(r"const FILES = (\[[^\]]*\]);", text)
    return json.loads(version.group(1)), json.loads(files.group(1))


def png_size(path):
    data = path.read_bytes()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", f"{path.name} is not a PNG"
    return struct.unpack(">II", data[16:24])


@unittest.skipUnless(HAVE_RSVG, "rsvg-convert (librsvg2-bin) is not installed")
class MakeSiteTest(unittest.TestCase):
    def setUp(self):
        self.scratch = Path(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, self.scratch)
        self.game = fake_game(self.scratch / "bin")
        self.web = self.scratch / "web"
        shutil.copytree(WEB, self.web)
        self.site = self.scratch / "site"

    def make(self):
        make_site.make_site(self.game, self.web, ICON, self.site)
        return service_worker(self.site)

    def test_service_worker_precaches_every_file_once(self):
        version, files = self.make()
        on_disk = sorted(
            p.relative_to(self.site).as_posix() for p in self.site.rglob("*") if p.suffix != ".gz"
        )
        self.assertEqual(sorted(files + ["sw.js"]), on_disk)
        self.assertEqual(len(files), len(set(files)))
        for name in ("index.html", "app.js", "kitchen.js", "kitchen.wasm", "kitchen.data",
                     "manifest.webmanifest", "links.json", "icon-512.png"):
            self.assertIn(name, files)
        self.assertRegex(version, r"^[0-9a-f]{16}$")
        self.assertNotIn("@VERSION@", (self.site / "sw.js").read_text())

    def test_version_changes_with_any_file_and_only_then(self):
        first, _ = self.make()
        self.assertEqual(self.make()[0], first, "the same inputs must give the same version")
        changes = [
            ("game data", self.game / "kitchen.data"),
            ("page script", self.web / "app.js"),
            ("worker template", self.web / "sw.js"),
        ]
        seen = {first}
        for what, path in changes:
            with self.subTest(changed=what):
                path.write_bytes(path.read_bytes() + b"\n// changed\n")
                version, _ = self.make()
                self.assertNotIn(version, seen)
                seen.add(version)

    def test_gz_twins_hold_the_same_bytes(self):
        # Pictures and sounds are packed already: a data file of them barely shrinks.
        (self.game / "kitchen.data").write_bytes(os.urandom(4096))
        self.make()
        expected = {"index.html", "app.js", "kitchen.js", "kitchen.wasm", "manifest.webmanifest",
                    "sw.js"}
        twins = {p.name[:-3] for p in self.site.rglob("*.gz")}
        self.assertLessEqual(expected, twins)
        self.assertNotIn("kitchen.data", twins, "a twin no smaller than its file is left out")
        self.assertFalse(any(name.endswith(".png") for name in twins))
        for name in twins:
            with self.subTest(twin=name):
                packed = (self.site / (name + ".gz")).read_bytes()
                self.assertEqual(gzip.decompress(packed), (self.site / name).read_bytes())

    def test_manifest_icons_and_page_references_exist(self):
        self.make()
        manifest = json.loads((self.site / "manifest.webmanifest").read_text())
        self.assertEqual(manifest["name"], "Kitchen")
        self.assertEqual(manifest["orientation"], "portrait")
        self.assertIn(manifest["display"], ("fullscreen", "standalone"))
        self.assertIn("maskable", [icon["purpose"] for icon in manifest["icons"]])
        for icon in manifest["icons"]:
            with self.subTest(icon=icon["src"]):
                width, height = (int(n) for n in icon["sizes"].split("x"))
                self.assertEqual(png_size(self.site / icon["src"]), (width, height))
        page = (self.site / "index.html").read_text()
        self.assertIn('id="canvas"', page)
        for reference in re.findall(r'(?:href|src)="([^"]+)"', page):
            with self.subTest(reference=reference):
                self.assertTrue((self.site / reference).is_file(), f"index.html names {reference}")

    def test_refusals_leave_things_as_they_were(self):
        unrelated = self.scratch / "notes"
        unrelated.mkdir()
        (unrelated / "keep.txt").write_text("mine")
        with self.assertRaisesRegex(make_site.SiteError, "not a site"):
            make_site.make_site(self.game, self.web, ICON, unrelated)
        self.assertEqual((unrelated / "keep.txt").read_text(), "mine")

        self.make()
        (self.game / "kitchen.wasm").unlink()
        with self.assertRaisesRegex(make_site.SiteError, "kitchen.wasm"):
            self.make()
        self.assertTrue((self.site / "kitchen.wasm").is_file(), "a failed build keeps the old site")
        self.assertEqual([p.name for p in self.scratch.iterdir() if p.name.startswith(".")], [])


@unittest.skipUnless(HAVE_RSVG, "rsvg-convert (librsvg2-bin) is not installed")
class ServeSiteTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = Path(tempfile.mkdtemp())
        cls.site = cls.scratch / "site"
        make_site.make_site(fake_game(cls.scratch / "bin"), WEB, ICON, cls.site)
        (cls.scratch / "secret.txt").write_text("outside")
        os.symlink(cls.scratch / "secret.txt", cls.site / "leak.txt")
        cls.server = subprocess.Popen(
            [sys.executable, str(TOOLS / "serve_site.py"), "--dir", str(cls.site), "--port", "0"],
            stdout=subprocess.PIPE, text=True,
        )
        address = cls.server.stdout.readline().strip()
        match = re.fullmatch(r"http://127\.0\.0\.1:(\d+)/", address)
        if not match:
            cls.server.kill()
            raise AssertionError(f"the server's first line is {address!r}")
        cls.port = int(match.group(1))

    @classmethod
    def tearDownClass(cls):
        if cls.server.poll() is None:
            cls.server.kill()
            cls.server.wait()
        cls.server.stdout.close()
        shutil.rmtree(cls.scratch)

    def get(self, path, headers=None):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        try:
            connection.request("GET", path, headers=headers or {})
            response = connection.getresponse()
            return response, response.read()
        finally:
            connection.close()

    def test_files_with_their_types_and_encodings(self):
        cases = [
            # (path, Accept-Encoding, Content-Type, sent from the twin, file)
            ("/kitchen.wasm", None, "application/wasm", False, "kitchen.wasm"),
            ("/kitchen.wasm", "gzip, deflate, br", "application/wasm", True, "kitchen.wasm"),
            ("/app.js", "br, gzip;q=0", "text/javascript", False, "app.js"),
            ("/", "gzip", "text/html", True, "index.html"),
            ("/manifest.webmanifest", None, "application/manifest+json", False,
             "manifest.webmanifest"),
            ("/icon-192.png", "gzip", "image/png", False, "icon-192.png"),
        ]
        for path, accept, mime, compressed, name in cases:
            with self.subTest(path=path, accept=accept):
                response, body = self.get(path, {"Accept-Encoding": accept} if accept else {})
                self.assertEqual(response.status, 200)
                self.assertEqual(response.getheader("Content-Type").split(";")[0], mime)
                self.assertEqual(response.getheader("Cache-Control"), "no-cache")
                self.assertEqual(int(response.getheader("Content-Length")), len(body))
                encoding = response.getheader("Content-Encoding")
                self.assertEqual(encoding, "gzip" if compressed else None)
                sent = self.site / (name + ".gz" if compressed else name)
                self.assertEqual(body, sent.read_bytes())
                if (self.site / (name + ".gz")).exists():
                    self.assertEqual(response.getheader("Vary"), "Accept-Encoding")

    def test_revalidation_answers_not_modified(self):
        response, _ = self.get("/kitchen.data", {"Accept-Encoding": "gzip"})
        tag = response.getheader("ETag")
        again, body = self.get("/kitchen.data", {"Accept-Encoding": "gzip", "If-None-Match": tag})
        self.assertEqual((again.status, body), (304, b""))
        plain, _ = self.get("/kitchen.data", {"If-None-Match": tag})
        self.assertEqual(plain.status, 200, "the plain file is another variant than the twin")

    def test_paths_outside_the_site_are_refused(self):
        cases = [
            ("/../secret.txt", 403),
            ("/%2e%2e/secret.txt", 403),
            ("/icons/../../secret.txt", 403),
            ("/leak.txt", 403),
            ("/missing.js", 404),
        ]
        for path, status in cases:
            with self.subTest(path=path):
                response, body = self.get(path)
                self.assertEqual(response.status, status)
                self.assertNotIn(b"outside", body)

    def test_stops_cleanly_on_sigterm(self):
        # Last in name order, so the server is still up for the others.
        self.server.send_signal(signal.SIGTERM)
        self.assertEqual(self.server.wait(timeout=10), 0)
        self.assertEqual(self.server.stdout.read(), "", "requests are not logged")


if __name__ == "__main__":
    unittest.main()
