#!/usr/bin/env python3
"""Writes the Jet 4 book bench_import reads: the eight tables, with EMPLOYEES employees and PAY_ROWS pay rows
(three per employee by default), a few rows in the other tables.

  python3 bench/jet/make_large_book.py OUT.mdb [EMPLOYEES [PAY_ROWS]]

Rows are made as they are written, so the generator's memory is the file's pages only.
"""
import datetime as dt
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "import", "jet"))
from jet4gen import Jet4Writer, Table  # noqa: E402
import make_fixtures as fx  # noqa: E402

DEPARTMENTS = ["人事部", "财务部", "一车间", "二车间", "销售部"]


class Rows:
    """A table's rows, made when the writer asks for them."""
    def __init__(self, count, make):
        self.count, self.make = count, make

    def __len__(self):
        return self.count

    def __iter__(self):
        return (self.make(n) for n in range(self.count))


def employee(n):
    return [fx.employee("E%06d" % n, "员工%d" % n, 籍贯="北京", 出生日期=dt.date(1960, 1, 1) + dt.timedelta(days=n % 12000),
                        学历="本科", 身份证号="11010119850312%04d" % (n % 10000), 电话号码="010-%08d" % n,
                        家庭地址="北京市朝阳区%d号" % n, 进入公司时间=dt.date(2000, 1, 1) + dt.timedelta(days=n % 9000),
                        所在部门=DEPARTMENTS[n % 5], 工作经验="在本公司工作，表现良好。" if n % 3 else None,
                        排班="全天").get(c.name) for c in fx.EMPLOYEE_COLUMNS]


def main(path, employees, pay_rows):
    tables = fx.tables()
    by_name = {t.name: t for t in tables}
    by_name["员工档案"].rows = Rows(employees, employee)
    pay = by_name["员工工资"]
    per = max(1, pay_rows // max(1, employees))

    def pay_row(n):
        e = n // per
        base = 3000 + (e % 50) * 100
        return ["E%06d" % e, "员工%d" % e, DEPARTMENTS[e % 5], base, 200.5, 300, 150, 500.25, 0, base * 0.08,
                base * 0.02, base * 0.9 + 1150.75, dt.date(2024, 1, 31) + dt.timedelta(days=30 * (n % per))]
    pay.rows = Rows(pay_rows, pay_row)
    tables = [t for t in tables if t.name != "备忘录"]
    pages = Jet4Writer().write(path, tables)
    print(path, pages, "pages")


if __name__ == "__main__":
    employees = int(sys.argv[2]) if len(sys.argv) > 2 else 100000
    main(sys.argv[1], employees, int(sys.argv[3]) if len(sys.argv) > 3 else 3 * employees)
