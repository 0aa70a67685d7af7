#!/usr/bin/env python3
"""Minimal Jet 4 (.mdb) file writer for the import's test books and benchmark, written from the public format notes in
mdbtools' HACKING.md (and checked against libmdb 1.0.0's reader).  It writes:

  page 0   database definition page (Jet 4 version byte, RC4-masked header block)
  page 1   a data page whose rows are the usage maps (type 0, one bitmap per table, used + free)
  page 2   TDEF of MSysObjects (the catalog; always page 2)
  page 3.. MSysObjects data page, then per user table: TDEF page + data page(s),
           plus LVAL pages for memo values too long to keep inline.

Column types: TEXT, MEMO, LONG, INT, BYTE, DOUBLE, SINGLE, MONEY, DATETIME, BOOL.
Text is stored as UCS-2LE, or in Jet 4 "compressed unicode" (0xFF 0xFE ...) where that is shorter
and allowed.  No indexes, no properties (LvProp NULL), no relationships: enough for libmdb /
mdb-tables / mdb-schema / mdb-export to read the tables back, NOT a file Microsoft Access would
necessarily accept (Access wants its other MSys* tables, property blobs, index pages ...).
"""
import datetime
from decimal import Decimal
import struct
import sys

PG = 4096

TEXT, MEMO, LONG, INT, BYTE, DOUBLE, SINGLE, MONEY, DATETIME, BOOL = (
    "TEXT", "MEMO", "LONG", "INT", "BYTE", "DOUBLE", "SINGLE", "MONEY", "DATETIME", "BOOL")
TYPE_CODE = {BOOL: 0x01, BYTE: 0x02, INT: 0x03, LONG: 0x04, MONEY: 0x05, SINGLE: 0x06,
             DOUBLE: 0x07, DATETIME: 0x08, TEXT: 0x0A, "OLE": 0x0B, MEMO: 0x0C}
# Flags in a row's offset on a data page (mdbtools' HACKING.md): deleted, and a pointer to the
# row's data elsewhere (an overflow row).
DELETED_ROW, OVERFLOW_ROW = 0x8000, 0x4000
FIXED_SIZE = {BOOL: 0, BYTE: 1, INT: 2, LONG: 4, MONEY: 8, SINGLE: 4, DOUBLE: 8, DATETIME: 8}
VARIABLE = {TEXT, MEMO, "OLE"}


def rc4(key, data):
    s = list(range(256))
    j = 0
    for i in range(256):
        j = (j + s[i] + key[i % len(key)]) & 0xFF
        s[i], s[j] = s[j], s[i]
    out = bytearray()
    i = j = 0
    for b in data:
        i = (i + 1) & 0xFF
        j = (j + s[i]) & 0xFF
        s[i], s[j] = s[j], s[i]
        out.append(b ^ s[(s[i] + s[j]) & 0xFF])
    return bytes(out)


def ucs2(s):
    return s.encode("utf-16-le")


def jet4_text(s, compress=True):
    """Jet 4 text bytes: compressed unicode when allowed and shorter, else UCS-2LE."""
    raw = ucs2(s)
    if not compress or any(ord(c) > 0xFFFF or (ord(c) & 0xFF) == 0 for c in s):
        return raw
    out = bytearray(b"\xff\xfe")
    compressed = True
    for c in s:
        o = ord(c)
        if o < 0x100:
            if not compressed:
                out.append(0)
                compressed = True
            out.append(o)
        else:
            if compressed:
                out.append(0)
                compressed = False
            out += struct.pack("<H", o)
    return bytes(out) if len(out) < len(raw) else raw


def ole_date(v):
    """Access Date/Time: days since 1899-12-30 as a double, the time as the fraction."""
    if isinstance(v, datetime.datetime):
        n = (v.date() - datetime.date(1899, 12, 30)).days
        f = (v.hour * 3600 + v.minute * 60 + v.second) / 86400.0
        return n + f if n >= 0 else n - f   # Access: negative days, time as a positive fraction
    if isinstance(v, datetime.date):
        return float((v - datetime.date(1899, 12, 30)).days)
    raise TypeError(v)


class Raw:
    """A field's bytes as given, for books that show damage."""
    def __init__(self, data):
        self.data = data


class Column:
    def __init__(self, name, ctype, length=None):
        self.name, self.ctype = name, ctype
        self.length = length  # characters, for TEXT
        self.fixed = ctype not in VARIABLE


class Table:
    def __init__(self, name, columns, rows, system=False, stored_rows=None, deleted_rows=(), moved_rows=()):
        self.name, self.columns, self.rows, self.system = name, columns, rows, system
        self.stored_rows = stored_rows  # the count the definition records, when not the true one
        # by index in rows: rows written as deleted, and rows whose place holds a pointer to the
        # row kept elsewhere on the page (an overflow row; the row itself is flagged deleted)
        self.deleted_rows, self.moved_rows = set(deleted_rows), set(moved_rows)


class Jet4Writer:
    def __init__(self, compress_text=True, inline_memo_limit=1024):
        self.pages = []            # list of bytearray
        self.compress_text = compress_text
        self.inline_memo_limit = inline_memo_limit
        self.lval_page = None      # current LVAL page index
        self.table_pages = {}      # table name -> (tdef page, data pages)

    # ---------------------------------------------------------------- pages
    def new_page(self):
        self.pages.append(bytearray(PG))
        return len(self.pages) - 1

    def data_page(self, owner):
        n = self.new_page()
        p = self.pages[n]
        p[0], p[1] = 0x01, 0x01
        if owner == "LVAL":
            p[4:8] = b"LVAL"
        else:
            struct.pack_into("<I", p, 4, owner)
        struct.pack_into("<H", p, 2, PG - 14)
        return n

    @staticmethod
    def page_rows(p):
        return struct.unpack_from("<H", p, 12)[0]

    def page_free(self, n):
        p = self.pages[n]
        rows = self.page_rows(p)
        end = PG if rows == 0 else struct.unpack_from("<H", p, 14 + 2 * (rows - 1))[0] & 0x1FFF
        return end - (14 + 2 * (rows + 1))

    def flag_row(self, at, flag):
        """Sets a flag in the offset of the row at pg_row pointer `at`."""
        p = self.pages[at >> 8]
        place = 14 + 2 * (at & 0xFF)
        struct.pack_into("<H", p, place, struct.unpack_from("<H", p, place)[0] | flag)

    def add_row(self, n, row):
        """Put row bytes on data page n; return its pg_row pointer (page << 8 | row)."""
        p = self.pages[n]
        rows = self.page_rows(p)
        end = PG if rows == 0 else struct.unpack_from("<H", p, 14 + 2 * (rows - 1))[0] & 0x1FFF
        start = end - len(row)
        assert start >= 14 + 2 * (rows + 1), "row does not fit"
        p[start:end] = row
        struct.pack_into("<H", p, 14 + 2 * rows, start)
        struct.pack_into("<H", p, 12, rows + 1)
        struct.pack_into("<H", p, 2, start - (14 + 2 * (rows + 1)))
        return (n << 8) | rows

    # ---------------------------------------------------------------- values
    def memo_value(self, s):
        data = jet4_text(s, self.compress_text)
        if len(data) <= self.inline_memo_limit:
            return struct.pack("<I", len(data) | 0x80000000) + b"\0" * 8 + data
        if len(data) <= PG - 14 - 2 - 64:  # one LVAL row ("type 1")
            n = self.lval_with_room(len(data))
            ptr = self.add_row(n, data)
            return struct.pack("<III", len(data) | 0x40000000, ptr, 0)
        # several LVAL rows chained ("type 2"): each row = next pointer + piece
        chunk = PG - 14 - 2 - 4 - 16
        pieces = [data[i:i + chunk] for i in range(0, len(data), chunk)]
        nxt = 0
        for piece in reversed(pieces):
            n = self.data_page("LVAL")
            nxt = self.add_row(n, struct.pack("<I", nxt) + piece)
        return struct.pack("<III", len(data), nxt, 0)

    def lval_with_room(self, size):
        if self.lval_page is None or self.page_free(self.lval_page) < size + 2:
            self.lval_page = self.data_page("LVAL")
        return self.lval_page

    def encode(self, col, v):
        t = col.ctype
        if isinstance(v, Raw):
            return v.data
        if t == TEXT:
            return jet4_text(v, self.compress_text)
        if t == MEMO:
            return self.memo_value(v)
        if t == LONG:
            return struct.pack("<i", v)
        if t == INT:
            return struct.pack("<h", v)
        if t == BYTE:
            return struct.pack("<B", v)
        if t == DOUBLE:
            return struct.pack("<d", v)
        if t == SINGLE:
            return struct.pack("<f", v)
        if t == MONEY:
            return struct.pack("<q", int((Decimal(str(v)) * 10000).to_integral_value()))
        if t == DATETIME:
            return struct.pack("<d", ole_date(v))
        raise TypeError(t)

    def pack_row(self, table, values):
        cols = table.columns
        ncols = len(cols)
        row = bytearray(struct.pack("<H", ncols))
        nullmask = bytearray((ncols + 7) // 8)
        for i, (c, v) in enumerate(zip(cols, values)):
            if c.ctype == BOOL:
                if v:
                    nullmask[i // 8] |= 1 << (i % 8)
            elif v is not None:
                nullmask[i // 8] |= 1 << (i % 8)
        for c, v in zip(cols, values):          # fixed columns, in order
            if c.fixed and c.ctype != BOOL:
                row += self.encode(c, v) if v is not None else b"\0" * FIXED_SIZE[c.ctype]
        var = [(c, v) for c, v in zip(cols, values) if not c.fixed]
        if var:
            offsets = []
            for c, v in var:
                offsets.append(len(row))
                if v is not None:
                    row += self.encode(c, v)
            eod = len(row)
            row += struct.pack("<H", eod)
            for off in reversed(offsets):
                row += struct.pack("<H", off)
            row += struct.pack("<H", len(var))
        row += nullmask
        return bytes(row)

    # ---------------------------------------------------------------- tdef
    def tdef(self, table, used_ptr, free_ptr):
        cols = table.columns
        nvar = sum(1 for c in cols if not c.fixed)
        body = bytearray(63)
        live = len(table.rows) - len(table.deleted_rows)
        struct.pack_into("<I", body, 16, live if table.stored_rows is None else table.stored_rows)
        body[24] = 0x01
        body[40] = 0x53 if table.system else 0x4E
        struct.pack_into("<HHH", body, 41, len(cols), nvar, len(cols))
        struct.pack_into("<II", body, 47, 0, 0)            # no indexes
        struct.pack_into("<II", body, 55, used_ptr, free_ptr)
        fixed_off = 0
        var_num = 0
        for i, c in enumerate(cols):
            e = bytearray(25)
            e[0] = TYPE_CODE[c.ctype]
            struct.pack_into("<H", e, 5, i)
            struct.pack_into("<H", e, 9, i)
            flags = 0x02
            if c.fixed:
                flags |= 0x01
                struct.pack_into("<H", e, 21, fixed_off)
                fixed_off += FIXED_SIZE[c.ctype]
            else:
                struct.pack_into("<H", e, 7, var_num)
                var_num += 1
            if c.ctype in (TEXT, MEMO):
                struct.pack_into("<H", e, 11, 0x0409)      # General sort order
                e[16] = 0x01 if self.compress_text else 0x00
            if c.ctype == MONEY:
                e[11], e[12] = 4, 19
            e[15] = flags
            size = {TEXT: 2 * (c.length or 255), MEMO: 0, "OLE": 0}.get(c.ctype)
            if size is None:
                size = FIXED_SIZE[c.ctype] if c.ctype != BOOL else 1
            struct.pack_into("<H", e, 23, size)
            body += e
        for c in cols:
            n = ucs2(c.name)
            body += struct.pack("<H", len(n)) + n
        body += b"\xff\xff"                                  # end of the per-column usage list
        assert len(body) <= PG, "table definition needs more than one page"
        page = bytearray(PG)
        page[0:len(body)] = body
        page[0], page[1] = 0x02, 0x01
        struct.pack_into("<H", page, 2, PG - len(body) - 8)
        struct.pack_into("<I", page, 4, 0)
        struct.pack_into("<I", page, 8, len(body) - 8)
        return page

    # ---------------------------------------------------------------- whole file
    def write(self, path, tables):
        self.new_page()                       # 0: header
        maps_pg = self.data_page(0)           # 1: usage maps
        cat_tdef = self.new_page()            # 2: MSysObjects tdef
        assert cat_tdef == 2
        cat_data = self.data_page(2)          # 3: MSysObjects rows

        def usage_map(pages):
            if max(pages) < 59 * 8:
                bitmap = bytearray(59)
                for pgno in pages:
                    bitmap[pgno // 8] |= 1 << (pgno % 8)
                return b"\x00" + struct.pack("<I", 0) + bytes(bitmap)
            # type 1: the numbers of map pages, each a bitmap of (PG - 4) * 8 pages
            span = (PG - 4) * 8
            map_pages = []
            for first in range(0, max(pages) + 1, span):
                n = self.new_page()
                self.pages[n][0], self.pages[n][1] = 0x05, 0x01
                map_pages.append(n)
            for pgno in pages:
                m = self.pages[map_pages[pgno // span]]
                i = pgno % span
                m[4 + i // 8] |= 1 << (i % 8)
            return b"\x01" + b"".join(struct.pack("<I", n) for n in map_pages)

        catalog_rows = []
        for t in tables:
            tdef_pg = self.new_page()
            data_pgs = [self.data_page(tdef_pg)]
            for i, values in enumerate(t.rows):
                assert len(values) == len(t.columns), (t.name, values)
                r = self.pack_row(t, values)
                room = len(r) + 2 + (6 if i in t.moved_rows else 0)
                if self.page_free(data_pgs[-1]) < room or self.page_rows(self.pages[data_pgs[-1]]) >= 254:
                    data_pgs.append(self.data_page(tdef_pg))
                at = self.add_row(data_pgs[-1], r)
                if i in t.deleted_rows or i in t.moved_rows:
                    self.flag_row(at, DELETED_ROW)
                if i in t.moved_rows:
                    # its place holds a pointer to where the row is kept
                    self.flag_row(self.add_row(data_pgs[-1], struct.pack("<I", at)), OVERFLOW_ROW)
            used = self.add_row(maps_pg, usage_map(data_pgs))
            free = self.add_row(maps_pg, usage_map(data_pgs))
            self.pages[tdef_pg] = self.tdef(t, used, free)
            self.table_pages[t.name] = (tdef_pg, data_pgs)
            catalog_rows.append((tdef_pg, t.name, 0x80000002 if t.system else 0))

        now = datetime.datetime(2026, 1, 1, 9, 0, 0)
        cat = Table("MSysObjects", [
            Column("Id", LONG), Column("ParentId", LONG), Column("Name", TEXT, 128),
            Column("Type", INT), Column("DateCreate", DATETIME), Column("DateUpdate", DATETIME),
            Column("Flags", LONG), Column("LvProp", "OLE")], [], system=True)
        cat.rows = [[2, 0x0F000001, "MSysObjects", 1, now, now, 0x80000002 - (1 << 32), None]]
        for pg, name, flags in catalog_rows:
            cat.rows.append([pg, 0x0F000001, name, 1, now, now,
                             flags - (1 << 32) if flags & 0x80000000 else flags, None])
        for values in cat.rows:
            self.add_row(cat_data, self.pack_row(cat, values))
        used = self.add_row(maps_pg, usage_map([cat_data]))
        free = self.add_row(maps_pg, usage_map([cat_data]))
        self.pages[2] = self.tdef(cat, used, free)

        # page 0: the database definition page
        h = self.pages[0]
        h[0:4] = b"\x00\x01\x00\x00"
        h[4:20] = b"Standard Jet DB\x00"
        h[0x14] = 0x01                                     # Jet 4
        block = bytearray(128)                             # plain text of 0x18 .. 0x97
        struct.pack_into("<H", block, 0x3C - 0x18, 1252)   # code page
        struct.pack_into("<I", block, 0x3E - 0x18, 0)      # database key: not encrypted
        struct.pack_into("<I", block, 0x6E - 0x18, 0x0409) # collating order: General
        struct.pack_into("<d", block, 0x72 - 0x18, ole_date(now))
        h[0x18:0x18 + 128] = rc4(bytes([0xC7, 0xDA, 0x39, 0x6B]), bytes(block))

        with open(path, "wb") as f:
            for p in self.pages:
                f.write(p)
        return len(self.pages)


def demo(path):
    """One table with a Chinese name and Chinese column names, two rows: a small demonstration."""
    t = Table("部门管理", [Column("部门名称", TEXT, 50), Column("人数", LONG)],
              [["人事部", 3], ["财务部", None]])
    return Jet4Writer().write(path, [t])


if __name__ == "__main__":
    print(demo(sys.argv[1] if len(sys.argv) > 1 else "demo.mdb"), "pages")
