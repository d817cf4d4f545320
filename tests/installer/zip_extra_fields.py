#!/usr/bin/env python3
"""Lists every entry of a zip that carries extra fields, in its local header
or in the central directory, with the fields' ids; exits 1 when any does.

Extra fields hold the packing machine's owner ids and file times, which a
reproducible release leaves out (zip -X).
Usage: zip_extra_fields.py ZIP
"""
import struct
import sys
import zipfile

LOCAL_HEADER = struct.Struct("<4sHHHHHIIIHH")


def field_ids(extra):
    """The ids of the fields in an extra block, e.g. ['0x5455', '0x7875']."""
    ids = []
    while len(extra) >= 4:
        field_id, size = struct.unpack_from("<HH", extra)
        ids.append(f"0x{field_id:04x}")
        extra = extra[4 + size:]
    return ids


def local_extra(archive, info):
    archive.fp.seek(info.header_offset)
    header = LOCAL_HEADER.unpack(archive.fp.read(LOCAL_HEADER.size))
    if header[0] != b"PK\x03\x04":
        raise zipfile.BadZipFile(f"{info.filename}: no local header at {info.header_offset}")
    name_length, extra_length = header[9], header[10]
    archive.fp.seek(name_length, 1)
    return archive.fp.read(extra_length)


def main(path):
    found = 0
    with zipfile.ZipFile(path) as archive:
        for info in archive.infolist():
            for where, extra in (("central directory", info.extra), ("local header", local_extra(archive, info))):
                if extra:
                    print(f"{info.filename}: extra fields in its {where}: {' '.join(field_ids(extra))}")
                    found += 1
    return 1 if found else 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__.split("Usage: ")[1])
    sys.exit(main(sys.argv[1]))
