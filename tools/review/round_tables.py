#!/usr/bin/env python3
"""Turns a quonder-duel --rounds file into the round tables of
engine/match_odds.cpp: the card points (with the three for more cards)
and the kvips of each round, by whether the first side led it.

    round_tables.py ROUNDS NAME
prints kNAMECardsLeading, kNAMEKvipsLeading, kNAMECardsFollowing and
kNAMEKvipsFollowing as C++ arrays of {first, second, rounds}.
"""
import collections
import sys


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: round_tables.py ROUNDS NAME")
    path, name = sys.argv[1], sys.argv[2]
    cards = {1: collections.Counter(), 0: collections.Counter()}
    kvips = {1: collections.Counter(), 0: collections.Counter()}
    rounds = 0
    with open(path) as f:
        for line in f:
            fields = line.split()
            if len(fields) != 5:
                continue
            mine, theirs, mine_kvips, theirs_kvips, led = map(int, fields)
            cards[led][(mine - 10 * mine_kvips, theirs - 10 * theirs_kvips)] += 1
            kvips[led][(mine_kvips, theirs_kvips)] += 1
            rounds += 1
    print(f"// {rounds} rounds.")
    for led, word in ((1, "Leading"), (0, "Following")):
        for what, table in (("Cards", cards[led]), ("Kvips", kvips[led])):
            items = ", ".join(f"{{{a}, {b}, {n}}}" for (a, b), n in sorted(table.items()))
            print(f"constexpr Seen k{name}{what}{word}[] = {{{items}}};")


if __name__ == "__main__":
    main()
