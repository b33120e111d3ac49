"""scripts/monkey's seeds and its report of runs that could not start."""

import importlib.machinery
import importlib.util
import os
import stat
import tempfile
import types
import unittest

MONKEY = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "monkey")


def load_monkey():
    loader = importlib.machinery.SourceFileLoader("monkey", MONKEY)
    module = importlib.util.module_from_spec(importlib.util.spec_from_loader("monkey", loader))
    loader.exec_module(module)
    return module


monkey = load_monkey()


class Seeds(unittest.TestCase):
    def test_every_run_of_a_large_base_gets_its_own_seed_that_kitchen_takes(self):
        for base in (8675, 4295, 10 ** 12):
            seeds = {monkey.run_seed(base, index, rounds)
                     for index in range(0, 200, 7) for rounds in range(0, 50, 3)}
            self.assertEqual(len(seeds), 29 * 17, base)
            self.assertTrue(all(0 <= seed < 2 ** 32 for seed in seeds), base)


class RefusedRun(unittest.TestCase):
    """A program that refuses its command line, as kitchen does a bad one."""

    def setUp(self):
        self.work = tempfile.TemporaryDirectory(prefix="monkey-test-")
        self.program = os.path.join(self.work.name, "refusing")
        with open(self.program, "w") as f:
            f.write("#!/bin/sh\necho \"kitchen: --seed: wants a whole number\" >&2\nexit 2\n")
        os.chmod(self.program, os.stat(self.program).st_mode | stat.S_IXUSR)
        self.failures = os.path.join(self.work.name, "failures")

    def tearDown(self):
        self.work.cleanup()

    def test_is_reported_as_not_started_with_its_message_and_input_kept(self):
        args = types.SimpleNamespace(program=self.program, failures=self.failures)
        delivered, code, failed, why = monkey.run_once(args, 7, 20, "drawing", (640, 1136))
        self.assertEqual((delivered, code, failed), (0, 2, True))
        self.assertEqual(why, "kitchen: --seed: wants a whole number")
        kept = os.path.join(self.failures, "drawing-640x1136-seed7")
        self.assertEqual(sorted(os.listdir(kept)), ["command.txt", "input.txt", "output.txt"])


if __name__ == "__main__":
    unittest.main()
