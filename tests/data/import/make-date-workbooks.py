#!/usr/bin/env python3
"""Makes dates-1900.xlsx and dates-1904.xlsx: the same dates kept as day numbers in both of Excel's
date systems, shown through a built-in date format (14), a workbook's own Chinese format, a date
with a time of day (22), a plain number (General) and a time of day only (20)."""
import os
import zipfile

FILES = {
    "[Content_Types].xml": """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>
<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>
<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>
</Types>""",
    "_rels/.rels": """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>
</Relationships>""",
    "xl/_rels/workbook.xml.rels": """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>
<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>
</Relationships>""",
    "xl/styles.xml": """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<numFmts count="1"><numFmt numFmtId="164" formatCode="yyyy&quot;年&quot;m&quot;月&quot;d&quot;日&quot;"/></numFmts>
<fonts count="1"><font><sz val="11"/><name val="宋体"/></font></fonts>
<fills count="1"><fill><patternFill patternType="none"/></fill></fills>
<borders count="1"><border/></borders>
<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>
<cellXfs count="5">
<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>
<xf numFmtId="14" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>
<xf numFmtId="164" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>
<xf numFmtId="22" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>
<xf numFmtId="20" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>
</cellXfs>
</styleSheet>""",
}

WORKBOOK = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<workbookPr{date1904}/>
<sheets><sheet name="客户" sheetId="1" r:id="rId1"/></sheets>
</workbook>"""

HEADERS = ["先生姓名", "佳期", "拍摄时间", "预约时间", "套系金额", "备注"]


def sheet(offset):
    """The sheet, its day numbers lowered by `offset` days (1462 in the 1904 system)."""
    def text(ref, value):
        return f'<c r="{ref}" t="inlineStr"><is><t>{value}</t></is></c>'
    header = "".join(text(f"{chr(65 + i)}1", h) for i, h in enumerate(HEADERS))
    row = (text("A2", "林峰")
           + f'<c r="B2" s="1"><v>{45413 - offset}</v></c>'      # 2024-05-01
           + f'<c r="C2" s="2"><v>{45366 - offset}.75</v></c>'   # 2024-03-15, 18:00
           + f'<c r="D2" s="3"><v>{45520 - offset}.5</v></c>'    # 2024-08-16, 12:00
           + '<c r="E2"><v>8800</v></c>'
           + '<c r="F2" s="4"><v>0.5</v></c>')
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
            '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>'
            f'<row r="1">{header}</row><row r="2">{row}</row></sheetData></worksheet>')


def write(name, date1904, offset):
    with zipfile.ZipFile(name, "w", zipfile.ZIP_DEFLATED) as book:
        for member, content in FILES.items():
            book.writestr(member, content)
        book.writestr("xl/workbook.xml", WORKBOOK.format(date1904=' date1904="1"' if date1904 else ""))
        book.writestr("xl/worksheets/sheet1.xml", sheet(offset))


os.chdir(os.path.dirname(os.path.abspath(__file__)))
write("dates-1900.xlsx", False, 0)
write("dates-1904.xlsx", True, 1462)
