#!/usr/bin/env python3
"""Writes the Jet 4 books the import tests read, into ../fixtures:

  python3 tests/import/jet/make_fixtures.py

  book.mdb           the eight tables, each column kind, Chinese texts (compressed mixed with latin, or
                     not compressible, e.g. 一 whose low byte is 0), a character
                     outside the basic plane, NULLs and empty texts, memos inline / one page / a chain,
                     dates before 1899-12-30, number columns of every Jet number kind, a legacy plain
                     password, a table and a column the program does not use, and a table whose
                     definition records no rows (as after an unclean close), a deleted row and a row
                     kept elsewhere on its page (an overflow row)
  missing-table.mdb  book.mdb without 员工评价
  wrong-kind.mdb     book.mdb with 员工工资.底薪 as a Text column
  no-administrator.mdb  book.mdb without a user of the rights Administrators
  bad-rows.mdb       book.mdb with a repeated employee code, an empty required value, a date that is
                     no number and a text of an odd byte count
  truncated.mdb      book.mdb without 备忘录, its last page (员工工资's data) cut off
  cut-short.mdb      book.mdb cut inside 员工档案's first data page, the later tables' definitions lost
  corrupted.mdb      book.mdb with a data page of 员工档案 overwritten
"""
import datetime as dt
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from jet4gen import (BYTE, DATETIME, DOUBLE, INT, LONG, MEMO, MONEY, SINGLE, TEXT,  # noqa: E402
                     Column, Jet4Writer, Raw, Table)

D = dt.date
T = dt.datetime
MEMO_ONE_PAGE = "工作认真负责，" * 200           # 2800 bytes: one page of its own
MEMO_CHAIN = "该员工在本年度表现突出。" * 800    # 19200 bytes: a chain of pages
NON_BMP = "𠮷野家"


def c(name, kind=TEXT, length=50):
    return Column(name, kind, length)


def employee(code, name, **more):
    row = {"员工编号": code, "员工姓名": name, "性别": "男", "婚姻状况": "未婚", "所在部门": "人事部",
           "职称": "工程师", "原身份": "职员"}
    row.update(more)
    return row


EMPLOYEE_COLUMNS = [c("员工编号", TEXT, 10), c("员工姓名", TEXT, 10), c("性别", TEXT, 2), c("籍贯", TEXT, 20),
                    c("出生日期", DATETIME), c("学历", TEXT, 10), c("专业", TEXT, 20), c("身份证号", TEXT, 18),
                    c("婚姻状况", TEXT, 4), c("政治面貌", TEXT, 20), c("电话号码", TEXT, 12),
                    c("邮政编码", TEXT, 6), c("电子邮箱", TEXT, 20), c("家庭地址", TEXT, 200),
                    c("进入公司时间", DATETIME), c("起薪时间", DATETIME), c("所在部门", TEXT, 20),
                    c("调入部门时间", DATETIME), c("职称", TEXT, 20), c("职称时间", DATETIME), c("原身份", TEXT, 20),
                    c("原职务", TEXT, 20), c("原来工作单位", TEXT, 40), c("参加工作时间", DATETIME),
                    c("工作经验", MEMO), c("其它备注", MEMO), c("排班", TEXT, 4)]


def rows_of(columns, dicts):
    return [[d.get(col.name) for col in columns] for d in dicts]


def employees(extra=()):
    people = [
        employee("E001", "王小明", 籍贯="北京", 出生日期=D(1985, 3, 12), 学历="本科", 专业="会计",
                 身份证号="110101198503120011", 婚姻状况="已婚", 政治面貌="群众", 电话号码="010-12345678",
                 邮政编码="100000", 电子邮箱="wxm@example.com", 家庭地址="北京市朝阳区一号",
                 进入公司时间=D(2010, 7, 1), 起薪时间=D(2010, 7, 1), 所在部门="财务部", 调入部门时间=D(2012, 1, 1),
                 职称="会计师", 职称时间=D(2015, 6, 30), 原身份="学生", 原职务="无", 原来工作单位="某某大学",
                 参加工作时间=D(2008, 9, 1), 工作经验=MEMO_ONE_PAGE, 其它备注="短备注", 排班="全天"),
        employee("E002", "李四", 性别="女", 籍贯="", 婚姻状况="已婚", 排班=""),
        employee("E003", "Old Timer", 出生日期=D(1899, 12, 29), 进入公司时间=D(1899, 12, 30),
                 参加工作时间=D(1880, 1, 1), 工作经验=MEMO_CHAIN, 其它备注="", 排班="夜班", 所在部门="一车间"),
        employee("E004", NON_BMP, 籍贯="一丁", 电子邮箱="张san@example.com", 家庭地址="上海市“一”号 A,B\r\n二楼", 排班="上午"),
    ]
    return rows_of(EMPLOYEE_COLUMNS, people + list(extra))


def tables(employee_rows=None, pay_base=MONEY, leave_out=(), top_rights="Administrators"):
    users = Table("管理用户", [c("用户名称", TEXT, 15), c("用户口令", TEXT, 10), c("用户权限", TEXT, 14)], [
        ["Administrator", "secret", top_rights],
        ["张三", "zs123", "Guest"],
    ])
    depts = Table("部门管理", [c("部门名称", TEXT, 20), c("负责人", TEXT, 10)],
                  [["人事部", "王"], ["财务部", None], ["一车间", ""]], stored_rows=0)
    titles = Table("员工职务", [c("员工职务", TEXT, 20)], [["经理"], ["工程师"], ["会计师"]])
    rows = employee_rows or employees()
    # A deleted employee, and E002 kept elsewhere on its page (an overflow row).
    rows = rows[:2] + [rows_of(EMPLOYEE_COLUMNS, [employee("E099", "已删除")])[0]] + rows[2:]
    people = Table("员工档案", EMPLOYEE_COLUMNS, rows, deleted_rows={2}, moved_rows={1})
    check_cols = [c("员工编号", TEXT, 10), c("员工姓名", TEXT, 10), c("性别", TEXT, 2), c("职务", TEXT, 20),
                  c("所在部门", TEXT, 20), c("全勤天数", TEXT, 2), c("应出勤天数", BYTE), c("年度", TEXT, 4),
                  c("月份", TEXT, 2), c("起始日期", DATETIME), c("截止日期", DATETIME), c("起始时间", DATETIME),
                  c("截止时间", DATETIME), c("请假类型", TEXT, 10), c("审批人", TEXT, 10), c("请假事由", MEMO),
                  c("其它假天数", DOUBLE), c("其它假说明", MEMO), c("迟到早退次数", INT), c("延时加班小时", SINGLE),
                  c("休息日加班小时", DOUBLE), c("休假日加班小时", MONEY), c("旷工次数", LONG), c("备注", MEMO)]
    checks = Table("考勤信息", check_cols, [
        ["E001", "王小明", "男", "会计师", "财务部", "21", 22, "2026", "03", D(2026, 3, 1), D(2026, 3, 31),
         T(2026, 3, 9, 8, 30, 0), T(2026, 3, 9, 17, 45, 30), "事假", "赵经理", "家中有事", 0.5, "半天",
         2, 3.25, 8.0, 1.5, 0, "正常"],
        ["E002", "李四"] + [None] * 22,
        ["E003", "Old Timer", "男", "工程师", "一车间", "", 1, "1899", "12", D(1899, 12, 1), D(1899, 12, 29),
         T(1899, 12, 29, 6, 0, 0), T(1899, 12, 29, 18, 30, 0), "", "", "", 0.1, "", -3, 0.1, 1e-5, 0, 7, ""],
    ])
    comments = Table("员工评价", [c("员工编号", TEXT, 10), c("员工姓名", TEXT, 10), c("所在部门", TEXT, 20),
                                 c("评价日期", DATETIME), c("工作业绩", MEMO), c("业绩说明", MEMO),
                                 c("工作态度", MEMO), c("态度说明", MEMO), c("工作水平", MEMO), c("水平说明", MEMO),
                                 c("其它备注", MEMO)], [
        ["E001", "王小明", "财务部", D(2026, 12, 20), "优", "按时完成", "良", "积极", "高", "熟练", None],
        ["E004", NON_BMP, "人事部", D(1895, 5, 4), "一", NON_BMP, "", None, "", "", "一" * 600],
    ])
    leave = Table("请假信息", [c("员工编号", TEXT, 10), c("员工姓名", TEXT, 10), c("起始时间", DATETIME),
                              c("终止时间", DATETIME), c("原因", MEMO)], [
        ["E001", "王小明", D(2026, 3, 9), D(2026, 3, 10), "病假：感冒，\"发烧\"，需休息\r\n两天"],
    ])
    pay = Table("员工工资", [c("员工编号", TEXT, 10), c("员工姓名", TEXT, 10), c("所在部门", TEXT, 20),
                            c("底薪", pay_base, 20), c("加班费", MONEY), c("补贴", MONEY), c("房贴", MONEY),
                            c("奖金", MONEY), c("其它", MONEY), c("养老金", MONEY), c("医疗保险", MONEY),
                            c("实发工资", MONEY), c("计发时间", DATETIME)], [
        ["E001", "王小明", "财务部", 5000 if pay_base == MONEY else "5000", 312.5, 200, 300, 1000.25, 0, 400,
         100.1234, 6312.6266, D(2026, 3, 31)],
        ["E002", "李四", "人事部", -1.5 if pay_base == MONEY else "-1.5", None, None, None, None, None, None,
         None, None, None],
    ])
    notes = Table("备忘录", [c("内容")], [["旧程序的备忘"]])
    return [t for t in (users, depts, titles, people, checks, comments, leave, pay, notes) if t.name not in leave_out]


def write(outdir, name, ts):
    writer = Jet4Writer()
    writer.write(os.path.join(outdir, name), ts)
    return writer


def main(outdir):
    os.makedirs(outdir, exist_ok=True)
    book = write(outdir, "book.mdb", tables())
    write(outdir, "missing-table.mdb", tables(leave_out=("员工评价",)))
    write(outdir, "wrong-kind.mdb", tables(pay_base=TEXT))
    write(outdir, "no-administrator.mdb", tables(top_rights="超级用户"))
    bad = employees([
        employee("E001", "重复者"),                        # the code of the first row again
        employee("E006", "无性别", 性别=""),                # a required value empty
        employee("E007", "坏日期", 出生日期=Raw(b"\xff" * 8)),  # no number: a damaged date
        employee("E008", Raw(b"\x41")),                   # odd bytes: no UCS-2 text
        employee("E009", "正常者"),
    ])
    write(outdir, "bad-rows.mdb", tables(employee_rows=bad))

    path = os.path.join(outdir, "book.mdb")
    data = open(path, "rb").read()
    tdef, pages = book.table_pages["员工档案"]
    with open(os.path.join(outdir, "cut-short.mdb"), "wb") as f:
        f.write(data[:pages[0] * 4096 + 1000])
    shorter = write(outdir, "truncated.mdb", tables(leave_out=("备忘录",)))
    path_short = os.path.join(outdir, "truncated.mdb")
    whole = open(path_short, "rb").read()
    assert shorter.table_pages["员工工资"][1][-1] == len(whole) // 4096 - 1
    with open(path_short, "wb") as f:
        f.write(whole[:-4096])
    damaged = bytearray(data)
    noise = random.Random(22)
    page = pages[0] * 4096
    damaged[page:page + 4096] = bytes(noise.randrange(256) for _ in range(4096))
    with open(os.path.join(outdir, "corrupted.mdb"), "wb") as f:
        f.write(bytes(damaged))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else
         os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "fixtures"))
