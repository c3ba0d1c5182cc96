#!/usr/bin/env python3
"""Writes zip archives for the archive-unpacking tests, with entries of the
old PKZIP methods (shrunk, imploded) that no tool of the system writes, and
with the exact names, hosts, flags and damage a test asks for.

  zipfixture.py OUT.zip DESC.json

DESC: {"entries": [ENTRY, ...], "comment_len": N, "no_end": false}
ENTRY: {"name": "a/x.txt" | "name_hex": "...", "data_file": PATH | "data_hex": "...",
        "method": "stored" | "shrink" | "implode" | "deflate" | "raw",
        "raw_hex": "..." (compressed data for "raw"), "method_id": N (stored method field),
        "dict": 4 | 8, "literals": true|false (implode), "host": 0 | 3, "attr": N,
        "flags": N (added), "crc_xor": N, "unfinished": true (deflate),
        "declared_size": N (the uncompressed size written, whatever the data),
        "same_data_as": I (no data of its own: the directory record points at
        entry I's local header, with its sizes, under this entry's name)}

The shrink and implode encoders follow PKWARE's application note; they are
test fixtures only (checked with "unzip -t" by the tests)."""
import json
import struct
import sys
import zlib


class BitWriter:
    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.n = 0

    def write(self, value, nbits):
        self.acc |= (value & ((1 << nbits) - 1)) << self.n
        self.n += nbits
        while self.n >= 8:
            self.out.append(self.acc & 0xFF)
            self.acc >>= 8
            self.n -= 8

    def finish(self):
        if self.n:
            self.out.append(self.acc & 0xFF)
        return bytes(self.out)


# --- shrink (method 1): LZW, codes of 9 to 13 bits, partial clearing -------

FIRST, LAST = 257, 8191
STATS = []  # per shrunk entry: partial clears made, the last code size


def shrink(data):
    """The decoder's table is kept exactly: a code's entry (previous code,
    first byte of this code's string) is made when the code is sent, in the
    lowest free slot, and strings are matched only among entries already
    made. The table is partially cleared when its last slot was taken, right
    after a literal (which no clearing frees): the code before the last slot
    is taken is forced to be one."""
    w = BitWriter()
    size = 9
    parent = {}  # code -> prefix code, for codes in use
    child = {}  # (prefix, byte) -> code
    free = list(range(FIRST, LAST + 1))  # ascending

    def send(code):
        nonlocal size
        while code >= (1 << size):
            w.write(256, size)
            w.write(1, size)
            size += 1
        w.write(code, size)

    def partial_clear():
        nonlocal free
        # A code is a leaf unless another code names it as its prefix.
        parents = set(parent.values())
        for c in [c for c in parent if c not in parents]:
            del parent[c]
            for k in [k for k, v in child.items() if v == c]:
                del child[k]
        free = sorted(set(range(FIRST, LAST + 1)) - set(parent))
        w.write(256, size)
        w.write(2, size)

    i, n = 0, len(data)
    prev = None
    clears = 0
    while i < n:
        code = data[i]
        j = i + 1
        if len(free) != 1:
            while j < n and (code, data[j]) in child:
                code = child[(code, data[j])]
                j += 1
        send(code)
        if prev is not None and free:
            slot = free.pop(0)
            parent[slot] = prev
            child[(prev, data[i])] = slot
        prev = code
        i = j
        if not free and i < n:
            partial_clear()
            clears += 1
    STATS.append({"clears": clears, "code_size": size})
    return w.finish()


# --- implode (method 6): sliding dictionary, Shannon-Fano trees ------------

def huffman_lengths(freqs, limit=16):
    import heapq
    f = [x + 1 for x in freqs]
    while True:
        heap = [(x, k, [k]) for k, x in enumerate(f)]
        heapq.heapify(heap)
        lengths = [0] * len(f)
        uid = len(f)
        while len(heap) > 1:
            a = heapq.heappop(heap)
            b = heapq.heappop(heap)
            for s in a[2] + b[2]:
                lengths[s] += 1
            heapq.heappush(heap, (a[0] + b[0], uid, a[2] + b[2]))
            uid += 1
        if max(lengths) <= limit:
            return lengths
        f = [x // 2 + 1 for x in f]


def sf_codes(lengths):
    """The application note's construction: sort by bit length keeping the
    order, assign codes from the last one up, reverse each code's bits."""
    order = sorted(range(len(lengths)), key=lambda k: (lengths[k], k))
    codes = [0] * len(lengths)
    code = inc = last = 0
    for k in reversed(order):
        code += inc
        if lengths[k] != last:
            last = lengths[k]
            inc = 1 << (16 - last)
        codes[k] = code >> (16 - lengths[k])  # the top bits, first sent first
    return codes


def write_tree(w, lengths):
    runs = []
    for L in lengths:
        if runs and runs[-1][0] == L and runs[-1][1] < 16:
            runs[-1][1] += 1
        else:
            runs.append([L, 1])
    w.write(len(runs) - 1, 8)
    for L, cnt in runs:
        w.write(((cnt - 1) << 4) | (L - 1), 8)


def write_code(w, code, length):
    for b in range(length - 1, -1, -1):
        w.write((code >> b) & 1, 1)


def implode(data, big_dict, literals):
    low = 7 if big_dict else 6
    max_dist = 8192 if big_dict else 4096
    min_len = 3 if literals else 2
    max_len = min_len + 63 + 255
    tokens = []
    heads = {}
    i, n = 0, len(data)
    while i < n:
        best, dist = 0, 0
        key = bytes(data[i:i + min_len])
        for p in reversed(heads.get(key, [])[-48:]):
            if i - p > max_dist:
                break
            L = 0
            while L < max_len and i + L < n and data[p + L] == data[i + L]:
                L += 1
            if L > best:
                best, dist = L, i - p
        if best >= min_len:
            tokens.append((dist, best))
            step = best
        else:
            tokens.append((None, data[i]))
            step = 1
        for k in range(i, min(i + step, n)):
            heads.setdefault(bytes(data[k:k + min_len]), []).append(k)
        i += step
    lit_f, len_f, dist_f = [0] * 256, [0] * 64, [0] * 64
    for d, v in tokens:
        if d is None:
            lit_f[v] += 1
        else:
            len_f[min(v - min_len, 63)] += 1
            dist_f[(d - 1) >> low] += 1
    lit_l, len_l, dist_l = huffman_lengths(lit_f), huffman_lengths(len_f), huffman_lengths(dist_f)
    lit_c, len_c, dist_c = sf_codes(lit_l), sf_codes(len_l), sf_codes(dist_l)
    w = BitWriter()
    if literals:
        write_tree(w, lit_l)
    write_tree(w, len_l)
    write_tree(w, dist_l)
    for d, v in tokens:
        if d is None:
            w.write(1, 1)
            if literals:
                write_code(w, lit_c[v], lit_l[v])
            else:
                w.write(v, 8)
        else:
            w.write(0, 1)
            w.write((d - 1) & ((1 << low) - 1), low)
            hi = (d - 1) >> low
            write_code(w, dist_c[hi], dist_l[hi])
            lc = min(v - min_len, 63)
            write_code(w, len_c[lc], len_l[lc])
            if lc == 63:
                w.write(v - min_len - 63, 8)
    return w.finish()


# --- the archive -----------------------------------------------------------

DOS_TIME = (12 << 11) | (30 << 5) | (10 // 2)  # 12:30:10
DOS_DATE = ((2024 - 1980) << 9) | (6 << 5) | 15  # 15.06.2024


def entry_bytes(e):
    if "data_file" in e:
        with open(e["data_file"], "rb") as f:
            return f.read()
    return bytes.fromhex(e.get("data_hex", ""))


def build(desc):
    out = bytearray()
    central = bytearray()
    entries = desc["entries"]
    records = []  # per entry: what its directory record repeats of its local header
    for e in entries:
        name = bytes.fromhex(e["name_hex"]) if "name_hex" in e else e["name"].encode("utf-8")
        if "same_data_as" in e:
            r = dict(records[e["same_data_as"]])
            records.append(r)
            central += struct.pack("<4sBBHHHHHIIIHHHHHII", b"PK\x01\x02", 20, r["host"], 20, r["flags"], r["mid"],
                                   DOS_TIME, DOS_DATE, r["crc"], r["csize"], r["usize"], len(name), 0, 0, 0, 0,
                                   0, r["offset"])
            central += name
            continue
        data = entry_bytes(e)
        m = e.get("method", "stored")
        flags = e.get("flags", 0)
        if m == "stored":
            comp, mid = data, 0
        elif m == "deflate":
            c = zlib.compressobj(6, zlib.DEFLATED, -15)
            # "unfinished": the stream stops before its final block.
            comp = c.compress(data)
            comp += c.flush(zlib.Z_SYNC_FLUSH) if e.get("unfinished") else c.flush()
            mid = 8
        elif m == "shrink":
            comp = shrink(data)
            mid = 1
        elif m == "implode":
            big = e.get("dict", 8) == 8
            lit = e.get("literals", True)
            comp, mid = implode(data, big, lit), 6
            flags |= (2 if big else 0) | (4 if lit else 0)
        else:
            comp, mid = bytes.fromhex(e["raw_hex"]), e.get("method_id", 8)
        mid = e.get("method_id", mid)
        crc = (zlib.crc32(data) ^ e.get("crc_xor", 0)) & 0xFFFFFFFF
        host = e.get("host", 0)
        offset = len(out)
        usize = e.get("declared_size", len(data))
        records.append({"host": host, "flags": flags, "mid": mid, "crc": crc, "csize": len(comp), "usize": usize,
                        "offset": offset})
        out += struct.pack("<4sHHHHHIIIHH", b"PK\x03\x04", 20, flags, mid, DOS_TIME, DOS_DATE, crc,
                           len(comp), usize, len(name), 0)
        out += name + comp
        central += struct.pack("<4sBBHHHHHIIIHHHHHII", b"PK\x01\x02", 20, host, 20, flags, mid, DOS_TIME,
                               DOS_DATE, crc, len(comp), usize, len(name), 0, 0, 0, 0,
                               e.get("attr", 0), offset)
        central += name
    start = len(out)
    out += central
    if not desc.get("no_end"):
        comment = b"c" * desc.get("comment_len", 0)
        out += struct.pack("<4sHHHHIIH", b"PK\x05\x06", 0, 0, len(entries), len(entries), len(central),
                           start, len(comment))
        out += comment
    return bytes(out)


if __name__ == "__main__":
    with open(sys.argv[2]) as f:
        desc = json.load(f)
    data = build(desc)
    with open(sys.argv[1], "wb") as f:
        f.write(data)
    print(json.dumps(STATS))
