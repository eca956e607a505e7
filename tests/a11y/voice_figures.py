#!/usr/bin/python3
"""The game's voice as heard: reads speech-dispatcher's log (level 5), the
recording of its sink (16-bit mono 16 kHz, its first sample's wall-clock
time given) and the test's key log ("TIME KEY" lines), and prints each
sentence the server was asked for with its priority, language and the
sound heard for it, then the figures: digit to the start of its card's
sentence, end of the player's sentence to start of the computer's, H to
the start of the hint. Speech is found as 10 ms frames whose peak passes
300; pauses under 0.3 s belong to one sentence.

usage: voice_figures.py SPEECHD_LOG RECORDING START KEYS"""
import array
import datetime
import re
import statistics
import sys

RATE, FRAME, LOUD = 16000, 160, 300


def stamp(line):
    m = re.match(r"\[(\w{3} \w{3} +\d+ [\d:]+ \d{4}) : (\d+)\]", line)
    if not m:
        return None
    t = datetime.datetime.strptime(m.group(1), "%a %b %d %H:%M:%S %Y")
    return t.timestamp() + int(m.group(2)) / 1e6


def messages(path):
    """Every text the server was asked for, and every text it handed its
    voice module (the start of its synthesis), in order."""
    asked, started, last = [], [], None
    with open(path, errors="replace") as f:
        for line in f:
            t = stamp(line)
            m = re.search(r"Queueing message \|(.*)\| with priority (\d)", line)
            if m and t:
                last = {"t": t, "text": m.group(1), "priority": int(m.group(2)), "language": ""}
                asked.append(last)
            # A long text may go on over several lines: its first one names it.
            m = re.search(r"Command sent to output module: \|<speak>(.*)", line)
            if m and t:
                # Less the server's index marks between sentences.
                text = re.sub(r"<mark [^>]*/>", "", m.group(1).rstrip("\n"))
                started.append((t, re.sub(r"</speak>\|?.*$", "", text)))
            m = re.match(r"language=(\S+)", line)
            if m and last and not last["language"]:
                last["language"] = m.group(1)
    return asked, started


def loud_frames(path, start):
    samples = array.array("h", open(path, "rb").read())
    return [start + i / 100 for i in range(len(samples) // FRAME)
            if max(abs(x) for x in samples[i * FRAME:(i + 1) * FRAME]) > LOUD]


def heard(frames, since, until):
    """The first and last loud frame between two starts of synthesis."""
    inside = [t for t in frames if since <= t < until]
    return [inside[0], inside[-1] + 0.01] if inside else None


def main():
    log, rec, start, keys = sys.argv[1], sys.argv[2], float(sys.argv[3]), sys.argv[4]
    asked, started = messages(log)
    frames = loud_frames(rec, start)
    pressed = [(float(t), k) for t, k in (l.split() for l in open(keys) if l.strip())]
    t0 = start
    # Each synthesis lasts until the next one starts (or a second after the
    # recording's end).
    spans = []
    for i, (t, text) in enumerate(started):
        until = started[i + 1][0] if i + 1 < len(started) else t + 30
        spans.append((t, text, heard(frames, t, until)))
    msgs = [m for m in asked if m["priority"] == 3]
    print("the game's sentences (asked at, language, heard from-to):")
    for m in msgs:
        # The module may get a long text in parts: matched by its start.
        m["span"] = next((h for t, text, h in spans if t >= m["t"] and m["text"].startswith(text[:20])), None)
        where = f"{m['span'][0] - t0:7.2f}-{m['span'][1] - t0:7.2f}" if m["span"] else "  cut unheard"
        print(f"  {m['t'] - t0:7.2f}  {m['language']:6} {where}  {m['text']}")
    digit, gap, hint = [], [], []
    for t, k in pressed:
        if k in "1234":
            mine = next((m for m in msgs if m["t"] >= t and m["text"].startswith(("You played", "Odigral"))), None)
            if mine and mine["span"]:
                digit.append(mine["span"][0] - t)
                i = msgs.index(mine)
                theirs = msgs[i + 1] if i + 1 < len(msgs) else None
                if theirs and theirs["span"] and theirs["text"].startswith(("Computer played", "Kompjuter je")):
                    # The player's sentence heard to its end: its last loud
                    # frame before the computer's began.
                    before = [f for f in frames if mine["span"][0] <= f < theirs["span"][0] - 0.05]
                    if before:
                        gap.append(theirs["span"][0] - (before[-1] + 0.01))
        if k == "h":
            m = next((m for m in msgs if m["t"] >= t and m["text"].startswith(("Hint", "Savet", "Savjet"))), None)
            if m and m["span"]:
                hint.append(m["span"][0] - t)

    def show(name, values):
        if not values:
            print(f"{name}: none measured")
            return
        values = sorted(values)
        p90 = values[min(len(values) - 1, int(round(0.9 * (len(values) - 1))))]
        print(f"{name}: n={len(values)} median={statistics.median(values):.2f} s "
              f"p90={p90:.2f} s max={values[-1]:.2f} s")

    show("digit to its card's sentence", digit)
    show("end of the player's sentence to the computer's", gap)
    show("H to the hint", hint)
    notice = []
    for t, k in pressed:
        if k == "Return-notice":
            m = next((m for m in msgs if m["t"] >= t and m["text"].startswith(("Round", "Runda"))), None)
            if m and m["span"]:
                notice.append(m["span"][0] - t)
    show("Return on a notice to the next round's sentence", notice)


if __name__ == "__main__":
    main()
