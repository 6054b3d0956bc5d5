#!/usr/bin/env python3
"""Reads every named table of a data directory with dbfread (text in code
page 1252, the system's) and prints one line per table:
NAME<TAB>rows<TAB>field:type:length:decimals,... ; a table dbfread cannot
read prints NAME<TAB>ERROR<TAB>reason, and the exit code is then 1."""
import sys

from dbfread import DBF


def main():
    directory, names = sys.argv[1], sys.argv[2:]
    failed = False
    for name in names:
        try:
            table = DBF(f"{directory}/{name}.DBF", load=False, encoding="cp1252", char_decode_errors="strict")
            fields = ",".join(f"{f.name}:{f.type}:{f.length}:{f.decimal_count}" for f in table.fields)
            rows = sum(1 for _ in table)
            print(f"{name}\t{rows}\t{fields}")
        except Exception as error:  # report every table, not only the first bad one
            failed = True
            print(f"{name}\tERROR\t{type(error).__name__}: {error}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
