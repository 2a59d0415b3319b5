#!/usr/bin/python3
"""Balance sweeps on a Dask cluster: `scrapline simulate` over variants x seeds, in shards.

Every variant's data is checked first, on this machine. The battles then go out as tasks, one
per variant and range of seeds, each running `scrapline simulate --pick K --seed-range A:B` on
a worker; `scrapline simulate merge` joins what they print into exactly the output that one
`scrapline simulate` run over all of it gives. Progress (battles done, time left) goes to
standard error. Without --scheduler a local cluster on 127.0.0.1 runs the tasks.
See scripts/sweep.md for workers on other machines.
"""

import argparse
import ipaddress
import math
import os
import shutil
import subprocess
import sys
import tempfile
import time

REPOSITORY = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LOOPBACK_NAMES = ("localhost",)


def run_shard(program, words, cwd, profile, variant, first, last):
    """One task: seeds first..last of one variant, run on a worker. Returns the shard text."""
    # Imported here: the task runs in a worker's process, where only these are needed.
    import os as worker_os
    import subprocess as worker_subprocess
    import tempfile as worker_tempfile

    with worker_tempfile.TemporaryDirectory(prefix="scrapline-sweep-") as folder:
        save = worker_os.path.join(folder, "profile.db")
        with open(save, "wb") as out:
            out.write(profile)
        command = [program, "simulate", "--save", save, *words, "--pick", str(variant),
                   "--seed-range", "%d:%d" % (first, last), "--jobs", "1"]
        done = worker_subprocess.run(command, cwd=cwd if worker_os.path.isdir(cwd) else None,
                                     capture_output=True, text=True, check=False)
    # Exit code 1 is a battle that failed: its shard says so and the merge reports it.
    if done.returncode not in (0, 1) or "#! shard " not in done.stdout:
        raise RuntimeError("variant %d, seeds %d to %d: %s exited with %d: %s"
                           % (variant, first, last, program, done.returncode,
                              done.stderr.strip()))
    return done.stdout


def duration_text(seconds):
    seconds = int(math.ceil(seconds))
    if seconds >= 3600:
        return "%d h %d min" % (seconds // 3600, seconds % 3600 // 60)
    if seconds >= 60:
        return "%d min %d s" % (seconds // 60, seconds % 60)
    return "%d s" % seconds


def progress_text(done, total, elapsed):
    """'40 of 60 battles done, about 12 s left', the time left guessed from the pace so far."""
    text = "%d of %d battles done" % (done, total)
    if 0 < done < total:
        text += ", about %s left" % duration_text(elapsed / done * (total - done))
    return text


def seed_ranges(first, last, chunk):
    """first..last cut into ranges of at most `chunk` seeds."""
    return [(start, min(start + chunk - 1, last)) for start in range(first, last + 1, chunk)]


def is_loopback(address):
    """Whether a scheduler address without TLS stays on this machine."""
    host = address.split("://", 1)[-1]
    if host.startswith("["):
        host = host[1:].split("]", 1)[0]
    elif host.count(":") == 1:
        host = host.rsplit(":", 1)[0]
    if host in LOOPBACK_NAMES:
        return True
    try:
        return ipaddress.ip_address(host).is_loopback
    except ValueError:
        return False


def find_program(given):
    if given:
        return os.path.abspath(given)
    for preset in ("release", "debug"):
        candidate = os.path.join(REPOSITORY, "build", preset, "app", "scrapline")
        if os.access(candidate, os.X_OK):
            return candidate
    return shutil.which("scrapline")


def parse_args(argv):
    p = argparse.ArgumentParser(
        description="Run scrapline simulate over variants x seeds on a Dask cluster.")
    p.add_argument("--save", required=True, help="the profile the battles start from")
    p.add_argument("--seconds", required=True, help="game seconds a battle lasts at most")
    seeds = p.add_mutually_exclusive_group(required=True)
    seeds.add_argument("--seeds", type=int, help="seeds 1 to N")
    seeds.add_argument("--seed-range", help="seeds A to B")
    p.add_argument("--data", help="the base data folder (as for scrapline --data)")
    p.add_argument("--set", action="append", default=[], metavar="FILE:PLACE=V1,V2,...",
                   help="a field of the data at each value; repeat for a grid")
    p.add_argument("--variant", action="append", default=[], metavar="DIR",
                   help="a whole data folder as a variant; repeatable")
    p.add_argument("--csv", help="write the CSV rows to this file")
    p.add_argument("--plot", help="draw the variants side by side into this PNG")
    p.add_argument("--program", help="the scrapline program (default: this tree's build)")
    p.add_argument("--scheduler", help="a Dask scheduler's address; without it a local "
                   "cluster on 127.0.0.1 runs the battles")
    p.add_argument("--workers", type=int, default=os.cpu_count() or 1,
                   help="workers of the local cluster (default: one per core)")
    p.add_argument("--chunk", type=int, default=10, help="seeds per task (default 10)")
    p.add_argument("--tls-ca-file", help="the certificate authority every peer's "
                   "certificate must be signed by")
    p.add_argument("--tls-cert", help="this client's certificate")
    p.add_argument("--tls-key", help="this client's private key")
    args = p.parse_args(argv)
    if args.seeds is not None:
        args.first, args.last = 1, args.seeds
    else:
        try:
            first, last = args.seed_range.split(":")
            args.first, args.last = int(first), int(last)
        except ValueError:
            p.error("--seed-range needs A:B")
    if args.first < 1 or args.last < args.first:
        p.error("the seeds must run from 1 or above upwards")
    if args.workers < 1 or args.chunk < 1:
        p.error("--workers and --chunk need a whole number from 1")
    tls = [args.tls_ca_file, args.tls_cert, args.tls_key]
    if any(tls) and not all(tls):
        p.error("TLS needs all of --tls-ca-file, --tls-cert and --tls-key")
    if args.scheduler:
        if args.scheduler.startswith("tls://"):
            if not all(tls):
                p.error("a tls:// scheduler needs --tls-ca-file, --tls-cert and --tls-key")
        elif "://" in args.scheduler and not args.scheduler.startswith("tcp://"):
            p.error("the scheduler's address must be tls://HOST:PORT (or tcp:// on this machine)")
        elif not is_loopback(args.scheduler):
            # Without TLS the scheduler checks no peer: anyone who reaches it runs code on the
            # workers. Off this machine only the checked form is allowed.
            p.error("a scheduler on another machine must be reached over TLS (tls://HOST:PORT "
                    "with --tls-ca-file, --tls-cert and --tls-key); see scripts/sweep.md")
    return args


def simulate_words(args):
    """The words every simulate of the sweep shares."""
    words = ["--seconds", args.seconds]
    if args.data:
        words += ["--data", args.data]
    for setting in args.set:
        words += ["--set", setting]
    for folder in args.variant:
        words += ["--variant", folder]
    return words


def check_variants(program, words):
    """Checks every variant's data here, before any battle. Returns their count, or None."""
    done = subprocess.run([program, "simulate", "--check", *words], capture_output=True,
                          text=True, check=False)
    if done.returncode != 0:
        sys.stderr.write(done.stderr)
        return None
    return sum(1 for line in done.stdout.splitlines() if line.startswith("variant "))


def exported_profile(program, save, folder):
    """The profile's values as a checked file of their own, which tasks carry to the workers."""
    copy = os.path.join(folder, "profile.db")
    done = subprocess.run([program, "save", "export", copy, "--save", save],
                          capture_output=True, text=True, check=False)
    if done.returncode != 0:
        sys.stderr.write(done.stderr)
        return None
    with open(copy, "rb") as f:
        return f.read()


class Progress:
    """Battles done of all and the time left, on standard error."""

    def __init__(self, total):
        self.total = total
        self.done = 0
        self.start = time.monotonic()
        self.terminal = sys.stderr.isatty()

    def add(self, battles):
        self.done += battles
        text = "sweep: " + progress_text(self.done, self.total, time.monotonic() - self.start)
        if self.terminal:
            sys.stderr.write("\r\033[K" + text + ("\n" if self.done >= self.total else ""))
        else:
            sys.stderr.write(text + "\n")
        sys.stderr.flush()


def connect(args):
    """A client of the given scheduler, or of a local cluster on 127.0.0.1 (and the cluster)."""
    import logging

    from distributed import Client, Nanny, Scheduler, SpecCluster
    from distributed.security import Security

    if args.scheduler:
        security = None
        if args.scheduler.startswith("tls://"):
            security = Security(tls_ca_file=args.tls_ca_file, tls_client_cert=args.tls_cert,
                                tls_client_key=args.tls_key, require_encryption=True)
        return Client(args.scheduler, security=security), None
    # Every server of the cluster, the scheduler's and workers' web pages too, listens on
    # 127.0.0.1 only, and no dashboard is served.
    http = {"dashboard": False, "dashboard_address": "127.0.0.1:0"}
    scheduler = {"cls": Scheduler, "options": {"host": "127.0.0.1", "port": 0, **http}}
    workers = {number: {"cls": Nanny, "options": {"host": "127.0.0.1", "nthreads": 1,
                                                  "silence_logs": logging.ERROR, **http}}
               for number in range(args.workers)}
    cluster = SpecCluster(scheduler=scheduler, workers=workers, silence_logs=logging.ERROR)
    return Client(cluster), cluster


def sweep(args):
    program = find_program(args.program)
    if not program:
        sys.stderr.write("sweep: no scrapline program; build it or give --program\n")
        return 2
    words = simulate_words(args)
    count = check_variants(program, words)
    if count is None:
        sys.stderr.write("sweep: the data has problems; no battle was run\n")
        return 2
    with tempfile.TemporaryDirectory(prefix="scrapline-sweep-") as folder:
        profile = exported_profile(program, args.save, folder)
        if profile is None:
            sys.stderr.write("sweep: the profile cannot be read; no battle was run\n")
            return 2
        from distributed import as_completed

        try:
            client, cluster = connect(args)
        except OSError as failure:
            sys.stderr.write("sweep: cannot reach the scheduler %s: %s\n"
                             % (args.scheduler, failure))
            return 2
        try:
            ranges = seed_ranges(args.first, args.last, args.chunk)
            progress = Progress(count * (args.last - args.first + 1))
            # The profile goes to each worker once, not with every task.
            [shipped] = client.scatter([profile], broadcast=True)
            futures = {}
            for variant in range(1, count + 1):
                for first, last in ranges:
                    future = client.submit(run_shard, program, words, os.getcwd(), shipped,
                                           variant, first, last, pure=False)
                    futures[future] = (variant, first, last)
            shards = []
            for future in as_completed(futures):
                variant, first, last = futures[future]
                try:
                    text = future.result()
                except Exception as failure:  # pylint: disable=broad-except
                    sys.stderr.write("sweep: %s\nsweep: the sweep stopped\n" % failure)
                    client.cancel(list(futures))
                    return 1
                name = "shard-%d-%d.txt" % (variant, first)
                with open(os.path.join(folder, name), "w", encoding="utf-8") as out:
                    out.write(text)
                shards.append(name)
                progress.add(last - first + 1)
        finally:
            client.close()
            if cluster is not None:
                cluster.close()
        merge = [program, "simulate", "merge", *sorted(shards)]
        if args.csv:
            merge += ["--csv", os.path.abspath(args.csv)]
        if args.plot:
            merge += ["--plot", os.path.abspath(args.plot)]
        sys.stdout.flush()
        return subprocess.run(merge, cwd=folder, check=False).returncode


def main(argv):
    return sweep(parse_args(argv))


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
