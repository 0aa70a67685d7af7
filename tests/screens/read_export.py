#!/usr/bin/python3
"""Prints what a spreadsheet program reads from an exported file, as JSON:
for Excel every sheet's rows with each cell's type and value and the frozen
pane; for CSV the records."""
import csv
import datetime
import json
import sys


def cell(value):
    if value is None:
        return ["empty", ""]
    if isinstance(value, datetime.datetime):
        return ["datetime", value.strftime("%Y-%m-%d %H:%M:%S")]
    if isinstance(value, datetime.date):
        return ["date", value.strftime("%Y-%m-%d")]
    if isinstance(value, (int, float)):
        return ["number", float(value)]
    return ["text", value]


def read_excel(path):
    import openpyxl
    book = openpyxl.load_workbook(path)
    sheets = []
    for sheet in book.worksheets:
        formats = [[c.number_format for c in row] for row in sheet.iter_rows()]
        rows = [[cell(c.value) for c in row] for row in sheet.iter_rows()]
        sheets.append({"name": sheet.title, "frozen": sheet.freeze_panes, "rows": rows, "formats": formats})
    return sheets


def read_csv(path):
    with open(path, "rb") as f:
        raw = f.read()
    with open(path, newline="", encoding="utf-8-sig") as f:
        records = list(csv.reader(f))
    return {"bom": raw.startswith(b"\xef\xbb\xbf"), "crlf": raw.count(b"\r\n"), "records": records}


kind, path = sys.argv[1], sys.argv[2]
json.dump(read_excel(path) if kind == "excel" else read_csv(path), sys.stdout, ensure_ascii=False)
