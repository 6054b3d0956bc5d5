"""Reads a table's structural compound index (.CDX) the way a seek does, so
the road can tell whether an index still finds the table's rows: the tags
with their key expressions, every leaf entry of a tag in order, and a seek
of one key from the root down.

The file is 512-byte nodes after a 1024-byte header; its own first tag is
the directory of the others (tag name -> offset of the tag's header). An
interior node holds whole keys, each with a record number and the child
below it (both big-endian); a leaf holds its keys compressed: per entry a
bit-packed record number, the count of bytes shared with the key before it
and the count of trailing filler bytes, the remaining bytes stored from the
node's end backwards.
"""
import functools
import re
import struct

NODE = 512
HEADER = 1024
_NO_NODE = 0xFFFFFFFF


class DamagedIndex(ValueError):
    """An index or table whose bytes cannot be what the engine writes."""


class Tag:
    def __init__(self, name, header, data):
        self.name = name
        self.root, = struct.unpack_from("<I", data, header)
        self.key_length, = struct.unpack_from("<H", data, header + 12)
        options = data[header + 14]
        self.is_unique = bool(options & 1)
        self.is_descending = struct.unpack_from("<H", data, header + 502)[0] != 0
        pool = data[header + 512:header + 1024]
        self.expression = pool.split(b"\0", 1)[0].decode("latin-1")
        after = pool[len(self.expression) + 1:]
        self.filter = after.split(b"\0", 1)[0].decode("latin-1") if options & 8 else ""


def counter(data):
    """The index's change counter, moved on by every write."""
    return struct.unpack_from("<I", data, 8)[0]


@functools.lru_cache(maxsize=4096)
def _node(data, offset, key_length, trail):
    """attributes, left and right neighbours and the entries (key, record,
    child) of the node at offset; child is None in a leaf."""
    if offset % NODE or offset < HEADER or offset + NODE > len(data):
        raise DamagedIndex("a node at %d lies outside the file" % offset)
    p = data[offset:offset + NODE]
    attributes, count, left, right = struct.unpack_from("<HHII", p, 0)
    entries = []
    if not attributes & 2:
        for i in range(count):
            at = 12 + i * (key_length + 8)
            record, child = struct.unpack_from(">II", p, at + key_length)
            entries.append((p[at:at + key_length], record, child))
        return attributes, left, right, tuple(entries)
    record_bits, dup_bits, trail_bits, size = p[20], p[21], p[22], p[23]
    if not 1 <= size <= 8 or record_bits + dup_bits + trail_bits > size * 8:
        raise DamagedIndex("a leaf at %d has entries of %d bytes" % (offset, size))
    end = NODE
    previous = b""
    for i in range(count):
        value = int.from_bytes(p[24 + i * size:24 + (i + 1) * size], "little")
        record = value & ((1 << record_bits) - 1)
        dup = (value >> record_bits) & ((1 << dup_bits) - 1)
        trailing = (value >> (record_bits + dup_bits)) & ((1 << trail_bits) - 1)
        stored = key_length - dup - trailing
        if stored < 0 or end - stored < 24 + count * size:
            raise DamagedIndex("a leaf at %d holds more than it has room for" % offset)
        end -= stored
        key = previous[:dup] + p[end:end + stored] + trail * trailing
        entries.append((key, record, None))
        previous = key
    return attributes, left, right, tuple(entries)


def _first_leaf(data, root, key_length, trail):
    offset = root
    for _ in range(64):
        attributes, _, _, entries = _node(data, offset, key_length, trail)
        if attributes & 2:
            return offset
        if not entries:
            raise DamagedIndex("an interior node at %d is empty" % offset)
        offset = entries[0][2]
    raise DamagedIndex("the tree is deeper than any index grows")


def _walk(data, root, key_length, trail):
    out = []
    offset = _first_leaf(data, root, key_length, trail)
    seen = set()
    while offset != _NO_NODE:
        if offset in seen:
            raise DamagedIndex("the leaves run in a circle at %d" % offset)
        seen.add(offset)
        _, _, right, entries = _node(data, offset, key_length, trail)
        out.extend((key, record) for key, record, _ in entries)
        offset = right
    return out


def read(path):
    """The bytes of the index and its tags, in the directory's order of
    their headers (which is the order of their index numbers)."""
    data = open(path, "rb").read()
    if len(data) < HEADER:
        raise DamagedIndex("%s is shorter than its header" % path)
    root, = struct.unpack_from("<I", data, 0)
    found = []
    for name, offset in _walk(data, root, 10, b" "):
        found.append((offset, name.split(b"\0", 1)[0].decode("latin-1").strip()))
    return data, [Tag(name, offset, data) for offset, name in sorted(found)]


def entries(data, tag, trail=b" "):
    """Every (key, record number) of a tag, in the index's order."""
    return _walk(data, tag.root, tag.key_length, trail)


def seek(data, tag, key, trail=b" "):
    """The record numbers of the leaf entries equal to key, found from the
    root down as the engine seeks (an interior key is the last key below
    its child), then along the leaves while the key repeats."""
    key = key[:tag.key_length].ljust(tag.key_length, trail)
    offset = tag.root
    for _ in range(64):
        attributes, _, _, nodes = _node(data, offset, tag.key_length, trail)
        if attributes & 2:
            break
        below = [child for last, _, child in nodes if last >= key]
        if not below:
            return []
        offset = below[0]
    else:
        raise DamagedIndex("the tree is deeper than any index grows")
    found = []
    while offset != _NO_NODE:
        _, _, right, nodes = _node(data, offset, tag.key_length, trail)
        for entry_key, record, _ in nodes:
            if entry_key == key:
                found.append(record)
            elif entry_key > key:
                return found
        offset = right
    return found


class Table:
    """The rows of a .DBF as stored: record numbers, deletion marks and
    each field's bytes, as an index's keys are made of them."""

    def __init__(self, path):
        data = open(path, "rb").read()
        count, header, size = struct.unpack_from("<IHH", data, 4)
        self.fields = {}
        at, offset = 32, 1
        while at + 32 <= header and data[at] != 0x0D:
            name = data[at:at + 11].split(b"\0", 1)[0].decode("latin-1")
            kind, width = chr(data[at + 11]), data[at + 16]
            self.fields[name] = (kind, offset, width)
            offset += width
            at += 32
        self.rows = {}
        self.deleted = []
        for n in range(1, count + 1):
            row = data[header + (n - 1) * size:header + n * size]
            if len(row) < size:
                raise DamagedIndex("%s ends inside its record %d" % (path, n))
            if row[:1] == b"*":
                self.deleted.append(n)
            else:
                self.rows[n] = row

    def value(self, row, name):
        kind, offset, width = self.fields[name]
        return row[offset:offset + width]


_TERM = re.compile(r"^(UPPER|DTOS)\((.*)\)$")


def key_of(expression, table, row):
    """The key a tag of this expression holds for the row, for expressions
    of text fields, DTOS() of date fields and UPPER() joined with +; None
    for any other (numbers and dates as binary keys)."""
    parts, depth, start = [], 0, 0
    for i, c in enumerate(expression):
        depth += c == "("
        depth -= c == ")"
        if c == "+" and depth == 0:
            parts.append(expression[start:i])
            start = i + 1
    parts.append(expression[start:])
    out = b""
    for part in (p.strip().upper() for p in parts):
        call = _TERM.match(part)
        if call and call.group(1) == "UPPER":
            inner = key_of(call.group(2), table, row)
            if inner is None:
                return None
            out += inner.upper()
        elif call and call.group(2).strip() in table.fields and table.fields[call.group(2).strip()][0] == "D":
            out += table.value(row, call.group(2).strip()).replace(b"\0", b" ")
        elif part in table.fields and table.fields[part][0] in "C":
            out += table.value(row, part)
        else:
            return None
    return out


def problems(dbf_path, cdx_path):
    """What keeps the index from finding the table's rows: for each tag,
    entries missing or extra against the live rows, keys that are not the
    row's own, and rows a seek of their key does not find."""
    table = Table(dbf_path)
    data, tags = read(cdx_path)
    found = []
    for tag in tags:
        if tag.filter:
            continue
        listed = entries(data, tag)
        keys = {n: key_of(tag.expression, table, row) for n, row in table.rows.items()}
        if any(k is None for k in keys.values()):
            if not tag.is_unique and sorted(r for _, r in listed) != sorted(table.rows):
                found.append("the tag %s lists the records %s, the table holds %d live rows"
                             % (tag.name, sorted(r for _, r in listed)[:12], len(table.rows)))
            continue
        wanted = {(k[:tag.key_length].ljust(tag.key_length, b" "), n) for n, k in keys.items()}
        if tag.is_unique:
            if sorted({k for k, _ in wanted}) != sorted(k for k, _ in listed):
                found.append("the unique tag %s does not hold each key of the table once" % tag.name)
            continue
        if set(listed) != wanted or len(listed) != len(wanted):
            extra = sorted(set(listed) - wanted)[:3]
            missing = sorted(wanted - set(listed))[:3]
            found.append("the tag %s: %d entries for %d rows, not the rows' own %s, missing %s"
                         % (tag.name, len(listed), len(wanted), extra, missing))
            continue
        if not tag.is_descending:
            lost = [n for k, n in sorted(wanted) if n not in seek(data, tag, k)]
            if lost:
                found.append("a seek in the tag %s does not find the records %s" % (tag.name, lost[:12]))
    return found
