"""scripts/sweep.py: a sweep through a local Dask cluster prints what one `simulate --jobs`
run prints, byte for byte; the cluster listens on 127.0.0.1 only; a scheduler elsewhere is
reached only over TLS. Run with the scrapline program's path."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts")
sys.path.insert(0, SCRIPTS)
import sweep  # noqa: E402  pylint: disable=wrong-import-position

PROGRAM = None
SPEED = "templates/EnemySlime.json:components[0].moveSpeed"


def make_profile(folder):
    """A save with three turrets on a row and the tutorial done, as the simulate runs use."""
    db = os.path.join(folder, "profile.db")
    prefs = [("TutorialFinished", "int", "1"), ("PlayerMaxTurretCountData", "int", "3"),
             ("TurretCountData", "int", "3")]
    for i in range(3):
        prefs += [("TurretNumberData%d" % i, "int", str(i)),
                  ("TurretPosXData%d" % i, "float", str(2 * i - 2)),
                  ("TurretPosZData%d" % i, "float", "0")]
    env = dict(os.environ, XDG_DATA_HOME=os.path.join(folder, "xdg"))
    for key, kind, value in prefs:
        subprocess.run([PROGRAM, "prefs", "set", key, kind, value, "--save", db], env=env,
                       check=True, stdout=subprocess.DEVNULL)
    return db


class SweepThroughLocalCluster(unittest.TestCase):
    def test_three_variants_of_twenty_seeds_equal_two_jobs_byte_for_byte(self):
        with tempfile.TemporaryDirectory() as folder:
            db = make_profile(folder)
            words = ["--save", db, "--seeds", "20", "--seconds", "5",
                     "--set", SPEED + "=0.5,1,2"]
            alone = subprocess.run([PROGRAM, "simulate", "--jobs", "2", *words],
                                   capture_output=True, check=True).stdout
            swept = subprocess.run(
                [sys.executable, os.path.join(SCRIPTS, "sweep.py"), "--program", PROGRAM,
                 "--workers", "2", "--chunk", "3", *words],
                capture_output=True, check=False)
            self.assertEqual(swept.returncode, 0, swept.stderr.decode())
            self.assertEqual(swept.stdout, alone)
            self.assertIn(b"# variant 3 (moveSpeed=2): 20 battles", swept.stdout)
            progress = swept.stderr.decode().splitlines()
            self.assertIn("sweep: 60 of 60 battles done", progress)
            self.assertTrue(any(" left" in line for line in progress), progress)

    def test_a_bad_variant_is_refused_before_any_battle_with_its_place(self):
        with tempfile.TemporaryDirectory() as folder:
            db = make_profile(folder)
            done = subprocess.run(
                [sys.executable, os.path.join(SCRIPTS, "sweep.py"), "--program", PROGRAM,
                 "--save", db, "--seeds", "2", "--seconds", "5", "--workers", "1",
                 "--set", "templates/EnemySlime.json:components[0].attackFrequency=1,0"],
                capture_output=True, text=True, check=False)
            self.assertEqual(done.returncode, 2)
            self.assertEqual(done.stdout, "")
            self.assertIn("variant 2 (attackFrequency=0): templates/EnemySlime.json: "
                          "components[0].attackFrequency: expected a number", done.stderr)
            self.assertNotIn("battles done", done.stderr)

    def test_the_local_cluster_listens_on_loopback_only(self):
        import psutil  # a dependency of python3-distributed

        args = sweep.parse_args(["--save", "x", "--seeds", "1", "--seconds", "1",
                                 "--workers", "2"])
        client, cluster = sweep.connect(args)
        try:
            self.assertTrue(cluster.scheduler_address.startswith("tcp://127.0.0.1:"))
            me = psutil.Process()
            listening = []
            for process in [me, *me.children(recursive=True)]:
                listening += [c.laddr for c in process.connections(kind="inet")
                              if c.status == psutil.CONN_LISTEN]
            self.assertGreaterEqual(len(listening), 3)
            for address in listening:
                self.assertEqual(address.ip, "127.0.0.1", listening)
        finally:
            client.close()
            cluster.close()


class SweepWords(unittest.TestCase):
    BASE = ["--save", "x", "--seeds", "4", "--seconds", "1"]

    def test_a_scheduler_elsewhere_only_over_tls(self):
        tls = ["--tls-ca-file", "ca.pem", "--tls-cert", "c.pem", "--tls-key", "k.pem"]
        for refused in (["--scheduler", "tcp://192.0.2.10:8786"],
                        ["--scheduler", "scheduler.example:8786"],
                        ["--scheduler", "tls://192.0.2.10:8786"],
                        ["--scheduler", "ws://127.0.0.1:8786"],
                        ["--scheduler", "tls://192.0.2.10:8786", "--tls-cert", "c.pem"]):
            with self.assertRaises(SystemExit, msg=refused):
                sweep.parse_args(self.BASE + refused)
        for accepted in (["--scheduler", "tcp://127.0.0.1:8786"],
                         ["--scheduler", "localhost:8786"],
                         ["--scheduler", "tcp://[::1]:8786"],
                         ["--scheduler", "tls://192.0.2.10:8786", *tls]):
            sweep.parse_args(self.BASE + accepted)

    def test_seed_ranges_and_progress(self):
        self.assertEqual(sweep.seed_ranges(1, 7, 3), [(1, 3), (4, 6), (7, 7)])
        self.assertEqual(sweep.seed_ranges(5, 6, 10), [(5, 6)])
        self.assertEqual(sweep.progress_text(0, 60, 0.0), "0 of 60 battles done")
        self.assertEqual(sweep.progress_text(15, 60, 10.0),
                         "15 of 60 battles done, about 30 s left")
        self.assertEqual(sweep.progress_text(1, 500, 10.0),
                         "1 of 500 battles done, about 1 h 23 min left")
        self.assertEqual(sweep.progress_text(60, 60, 10.0), "60 of 60 battles done")


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
