#!/usr/bin/env python3
"""Writes the small .xls fixtures of the office tests.

No spreadsheet program or .xls writer is available on the build machines, so the
BIFF8 records and the compound file around them are put together byte by byte.
Run from this folder: python3 make_xls_fixtures.py
Outputs:
  people.xls     first sheet with Chinese shared strings, numbers, a date, blanks
  protected.xls  the same workbook marked as password protected (FILEPASS)
  encrypted.xlsx a compound file holding an EncryptedPackage stream, the way a
                 password-protected .xlsx is stored
"""
import datetime
import struct

SECTOR = 512
FREE, END, FATSECT, NOSTREAM = 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFD, 0xFFFFFFFF


def record(kind, payload=b""):
    return struct.pack("<HH", kind, len(payload)) + payload


def bof(sheet_kind):
    return record(0x0809, struct.pack("<HHHHII", 0x0600, sheet_kind, 0x0DBB, 0x07CC, 0, 6))


def xf(format_index, is_style):
    flags = 0xFFF5 if is_style else 0x0001
    return record(0x00E0, struct.pack("<HHH", 0, format_index, flags) + bytes(14))


def unicode_string(text):
    data = text.encode("utf-16-le")
    return struct.pack("<HB", len(text), 1) + data


def cell_header(row, col, xf_index):
    return struct.pack("<HHH", row, col, xf_index)


def workbook_stream(protected):
    strings = ["姓名", "性别", "出生年月", "分数", "张三", "男", "李四", "王五"]
    sst = struct.pack("<II", 8, len(strings)) + b"".join(unicode_string(s) for s in strings)
    font = record(0x0031, struct.pack("<HHHHHBBBB", 200, 0, 0x7FFF, 400, 0, 0, 0, 0, 0)
                  + struct.pack("<BB", 5, 1) + "Arial".encode("utf-16-le"))
    globals_head = bof(0x0005)
    if protected:
        globals_head += record(0x002F, struct.pack("<HHH", 0, 0x1234, 0x5678))
    globals_head += record(0x0042, struct.pack("<H", 1200)) + record(0x0022, struct.pack("<H", 0))
    globals_head += font * 5
    # 16 style records, then the cell formats: 15 general, 16 short date (built-in 14).
    globals_head += b"".join(xf(0, True) for _ in range(15)) + xf(0, False) + xf(14, False)
    sheet_name = b"\x06\x00" + b"Sheet1"  # 8-bit name
    boundsheet_size = 4 + 4 + 2 + len(sheet_name)
    tail = record(0x00FC, sst) + record(0x000A)
    sheet_offset = len(globals_head) + boundsheet_size + len(tail)
    boundsheet = record(0x0085, struct.pack("<IBB", sheet_offset, 0, 0) + sheet_name)
    globals_part = globals_head + boundsheet + tail
    assert len(globals_part) == sheet_offset

    serial = (datetime.date(2024, 3, 5) - datetime.date(1899, 12, 30)).days
    cells = b""
    for col, index in enumerate(range(4)):
        cells += record(0x00FD, cell_header(0, col, 15) + struct.pack("<I", index))
    cells += record(0x00FD, cell_header(1, 0, 15) + struct.pack("<I", 4))
    cells += record(0x00FD, cell_header(1, 1, 15) + struct.pack("<I", 5))
    cells += record(0x0203, cell_header(1, 2, 16) + struct.pack("<d", serial))
    cells += record(0x027E, cell_header(1, 3, 15) + struct.pack("<I", (90 << 2) | 2))
    cells += record(0x00FD, cell_header(2, 0, 15) + struct.pack("<I", 6))
    cells += record(0x0201, cell_header(2, 1, 15))
    cells += record(0x0203, cell_header(2, 3, 15) + struct.pack("<d", 85.5))
    cells += record(0x00FD, cell_header(4, 0, 15) + struct.pack("<I", 7))
    cells += record(0x0203, cell_header(4, 3, 15) + struct.pack("<d", 100.0))
    cells += record(0x0201, cell_header(6, 5, 15))  # a formatted blank beyond the values
    dimensions = record(0x0200, struct.pack("<IIHHH", 0, 7, 0, 6, 0))
    sheet_part = bof(0x0010) + dimensions + cells + record(0x000A)
    return globals_part + sheet_part


def directory_entry(name, kind, start, size, child=NOSTREAM):
    encoded = (name + "\0").encode("utf-16-le") if name else b""
    entry = encoded.ljust(64, b"\0")
    entry += struct.pack("<HBB", len(encoded), kind, 1)
    entry += struct.pack("<III", NOSTREAM, NOSTREAM, child)
    entry += bytes(16) + struct.pack("<I", 0) + bytes(16)
    entry += struct.pack("<IQ", start, size)
    assert len(entry) == 128
    return entry


def compound_file(streams):
    """streams: list of (name, bytes); each padded to at least 4096 bytes so that
    no mini stream is needed. Streams become siblings under the root in a chain
    of right siblings (the names are compared by the reader, order is loose)."""
    padded = [(n, d.ljust(max(4096, (len(d) + SECTOR - 1) // SECTOR * SECTOR), b"\0")) for n, d in streams]
    first_data = 2  # sector 0: FAT, sector 1: directory
    fat = [FATSECT, END]
    starts = []
    for _, data in padded:
        count = len(data) // SECTOR
        start = len(fat)
        starts.append(start)
        fat += [start + i + 1 for i in range(count - 1)] + [END]
    assert len(fat) <= SECTOR // 4
    fat += [FREE] * (SECTOR // 4 - len(fat))
    header = b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + bytes(16)
    header += struct.pack("<HHHHH", 0x003E, 0x0003, 0xFFFE, 9, 6) + bytes(6)
    header += struct.pack("<IIIIIIIII", 0, 1, 1, 0, 4096, END, 0, END, 0)
    header += struct.pack("<I", 0) + struct.pack("<I", FREE) * 108
    assert len(header) == SECTOR
    entries = [directory_entry("Root Entry", 5, END, 0, child=1)]
    for index, ((name, data), start) in enumerate(zip(padded, starts)):
        entry = bytearray(directory_entry(name, 2, start, len(data)))
        right = index + 2 if index + 1 < len(padded) else NOSTREAM
        struct.pack_into("<I", entry, 0x48, right)
        entries.append(bytes(entry))
    while len(entries) < 4:
        entries.append(directory_entry("", 0, 0, 0))
    assert len(entries) == 4
    body = struct.pack("<%dI" % (SECTOR // 4), *fat) + b"".join(entries)
    return header + body + b"".join(data for _, data in padded)


def main():
    with open("people.xls", "wb") as out:
        out.write(compound_file([("Workbook", workbook_stream(False))]))
    with open("protected.xls", "wb") as out:
        out.write(compound_file([("Workbook", workbook_stream(True))]))
    with open("encrypted.xlsx", "wb") as out:
        out.write(compound_file([("EncryptionInfo", b"\x04\x00\x04\x00\x40\x00\x00\x00"),
                                 ("EncryptedPackage", bytes(range(256)) * 8)]))


if __name__ == "__main__":
    main()
