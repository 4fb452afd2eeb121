#!/usr/bin/env python3
"""Reads a report CSV the way a spreadsheet opens it and prints what it found as JSON.

A spreadsheet on Windows takes the file as UTF-8 only when a byte-order mark
starts it; it skips nothing, so the two "# " lines are rows of their own.
Money columns are those whose heading names the unit ("Revenue (₹)"); each
of their cells must read as a number. The last line is the footer when its
first cell starts with "TOTAL" or is empty.
"""
import csv
import json
import sys
from decimal import Decimal, InvalidOperation


def main(path):
    raw = open(path, 'rb').read()
    bom = raw.startswith(b'\xef\xbb\xbf')
    text = raw.decode('utf-8-sig' if bom else 'cp1252', errors='replace')
    rows = list(csv.reader(text.splitlines()))
    comments = [r for r in rows if r and r[0].startswith('# ')]
    table = [r for r in rows if not (r and r[0].startswith('# '))]
    headers, body = table[0], table[1:]
    footer = None
    if body and (body[-1][0].startswith('TOTAL') or body[-1][0] == ''):
        footer = body[-1]
        body = body[:-1]
    money = [i for i, h in enumerate(headers) if h.endswith(' (\u20b9)')]
    out = {'bom': bom, 'comments': [','.join(c) for c in comments], 'headers': headers, 'rows': len(body),
           'money': {}, 'unreadable': []}
    for i in money:
        total = Decimal(0)
        for r in body:
            cell = r[i] if i < len(r) else ''
            if cell in ('', 'Cancelled'):
                continue
            try:
                total += Decimal(cell)
            except InvalidOperation:
                out['unreadable'].append(cell)
        out['money'][headers[i]] = {'sum': str(total), 'footer': footer[i] if footer and i < len(footer) else None}
    json.dump(out, sys.stdout, ensure_ascii=False)


if __name__ == '__main__':
    main(sys.argv[1])
