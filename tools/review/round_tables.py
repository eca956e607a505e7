#!/usr/bin/env python3
"""Turns a quonder-duel --rounds file into the round tables of
engine/match_odds.cpp: the card points (with the three for more cards)
and the kvips of each round, by whether the first side led it.

    round_tables.py [--same-player] NAME ROUNDS...
prints kNAMECardsLeading, kNAMEKvipsLeading, kNAMECardsFollowing and
kNAMEKvipsFollowing as C++ arrays of {first, second, rounds}. With
--same-player (a player against itself) each round counts from both
sides: as the first side saw it and as the second did.
"""
import collections
import sys


def main():
    args = sys.argv[1:]
    same_player = bool(args) and args[0] == "--same-player"
    if same_player:
        args = args[1:]
    if len(args) < 2:
        sys.exit("usage: round_tables.py [--same-player] NAME ROUNDS...")
    name, paths = args[0], args[1:]
    cards = {1: collections.Counter(), 0: collections.Counter()}
    kvips = {1: collections.Counter(), 0: collections.Counter()}
    rounds = 0
    for path in paths:
        with open(path) as f:
            for line in f:
                fields = line.split()
                if len(fields) != 5:
                    continue
                mine, theirs, mine_kvips, theirs_kvips, led = map(int, fields)
                sides = [(mine, theirs, mine_kvips, theirs_kvips, led)]
                if same_player:
                    sides.append((theirs, mine, theirs_kvips, mine_kvips, 1 - led))
                for a, b, ka, kb, ld in sides:
                    cards[ld][(a - 10 * ka, b - 10 * kb)] += 1
                    kvips[ld][(ka, kb)] += 1
                rounds += 1
    print(f"// {rounds} rounds" + (", each counted from both sides." if same_player else "."))
    for led, word in ((1, "Leading"), (0, "Following")):
        for what, table in (("Cards", cards[led]), ("Kvips", kvips[led])):
            head = f"constexpr Seen k{name}{what}{word}[] = {{"
            items = [f"{{{a}, {b}, {n}}}," for (a, b), n in sorted(table.items())]
            print(head)
            line = "   "
            for item in items:
                if len(line) + 1 + len(item) > 99:
                    print(line)
                    line = "   "
                line += " " + item
            print(line)
            print("};")


if __name__ == "__main__":
    main()
