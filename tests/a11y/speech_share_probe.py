#!/usr/bin/python3
"""How the game's voice and the screen reader's share speech-dispatcher.

Two clients of one server: "reader" speaks as Orca 43 does (priority
message, stops with cancel on its own connection), "game" speaks with the
priority under test. The sink's monitor is recorded with parec at a 10 ms
latency; speech is found as non-silent 10 ms frames. Each case prints when
each sentence was asked for, when the server reported it begun, ended or
cancelled, and where the recording heard sound, all in seconds from the
case's start. Run with SPEECHD_ADDRESS and PULSE_SERVER set (see
speech_server.sh); needs python3-speechd and pulseaudio-utils."""
import array
import subprocess
import sys
import threading
import time

import speechd

RATE = 16000
FRAME = RATE // 100
LOUD = 300


class Recorder:
    def __init__(self):
        self.chunks = []
        self.first = None
        self.proc = subprocess.Popen(
            ["parec", "-d", "quonder_test.monitor", "--format=s16le", f"--rate={RATE}",
             "--channels=1", "--raw", "--latency-msec=10"], stdout=subprocess.PIPE)
        threading.Thread(target=self._read, daemon=True).start()
        while self.first is None:
            time.sleep(0.01)

    def _read(self):
        while True:
            data = self.proc.stdout.read1(3200)
            if not data:
                return
            if self.first is None:
                self.first = time.monotonic() - len(data) / 2 / RATE
            self.chunks.append(data)

    def spans(self, since, until):
        """Sound heard between since and until, as (start, end) pairs."""
        samples = array.array("h", b"".join(self.chunks))
        out, start = [], None
        lo = max(0, int((since - self.first) * 100))
        hi = min(len(samples) // FRAME, int((until - self.first) * 100))
        for i in range(lo, hi):
            frame = samples[i * FRAME:(i + 1) * FRAME]
            loud = max(abs(x) for x in frame) > LOUD
            t = self.first + i / 100 - since
            if loud and start is None:
                start = t
            if not loud and start is not None:
                out.append((start, t))
                start = None
        if start is not None:
            out.append((start, (hi - lo) / 100))
        # Pauses between words are under 0.3 s: one sentence is one span.
        merged = []
        for s, e in out:
            if merged and s - merged[-1][1] < 0.3:
                merged[-1] = (merged[-1][0], e)
            else:
                merged.append((s, e))
        return merged


def client(name, priority):
    c = speechd.SSIPClient(name)
    c.set_language("en")
    c.set_priority(priority)
    return c


class Case:
    def __init__(self, rec, title):
        self.rec, self.title, self.t0, self.log = rec, title, time.monotonic(), []
        self.lock = threading.Lock()

    def note(self, what):
        with self.lock:
            self.log.append((time.monotonic() - self.t0, what))

    def say(self, c, who, text):
        self.note(f"{who} asks: {text}")
        def cb(kind, *args):
            self.note(f"{who} {kind}")
        c.speak(text, callback=cb, event_types=(speechd.CallbackType.BEGIN, speechd.CallbackType.END,
                                                  speechd.CallbackType.CANCEL))

    def report(self, length):
        time.sleep(length)
        print(f"== {self.title}")
        for t, what in sorted(self.log):
            print(f"  {t:6.3f}  {what}")
        for s, e in self.rec.spans(self.t0, self.t0 + length):
            print(f"  {s:6.3f}-{e:6.3f}  sound")
        sys.stdout.flush()


def main():
    rec = Recorder()
    P = speechd.Priority
    long_sentence = "Computer played the King of diamonds and took three cards, the table is empty"
    short = "Down arrow, Stock 12 cards"
    for prio in (P.TEXT, P.MESSAGE):
        name = "text" if prio == P.TEXT else "message"
        game, reader = client("game", prio), client("reader", P.MESSAGE)
        time.sleep(0.5)
        c = Case(rec, f"game alone ({name})")
        c.say(game, "game", long_sentence)
        c.report(5.5)
        c = Case(rec, f"reader speaks while the game's {name} plays")
        c.say(game, "game", long_sentence)
        time.sleep(1.0)
        c.say(reader, "reader", short)
        c.report(7)
        c = Case(rec, f"reader cancels its own connection while the game's {name} plays")
        c.say(game, "game", long_sentence)
        time.sleep(1.0)
        c.note("reader cancel")
        reader.cancel()
        c.say(reader, "reader", short)
        c.report(7)
        c = Case(rec, f"game's {name} asked while the reader speaks")
        c.say(reader, "reader", long_sentence)
        time.sleep(0.5)
        c.say(game, "game", short)
        c.report(7)
        c = Case(rec, f"two game {name}s asked while the reader speaks")
        c.say(reader, "reader", long_sentence)
        time.sleep(0.5)
        c.say(game, "game", "First sentence of the game")
        c.say(game, "game", "Second sentence of the game")
        c.report(9)
        c = Case(rec, f"game cancels its own {name} and says the next")
        c.say(game, "game", long_sentence)
        time.sleep(1.0)
        c.note("game cancel")
        game.cancel()
        c.say(game, "game", short)
        c.report(5)
        game.close()
        reader.close()
    rec.proc.terminate()


if __name__ == "__main__":
    main()
