#!/bin/sh
# Makes customers.xlsx from customers-xlsx.csv with LibreOffice (Debian libreoffice-calc-nogui),
# as a studio's Excel sheet holds it: the phone column as text, so its leading zero stays, and
# the dates as dates, so the workbook keeps them as day numbers.
# CSV filter options: comma, double quote, UTF-8 (76), first line 1, then per column its type
# (2 text, 5 YY/MM/DD).
set -eu
cd "$(dirname "$0")"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
soffice --headless -env:UserInstallation="file://$out/profile" \
    --infilter="CSV:44,34,76,1,1/2/2/2/3/2/4/5/5/5/6/2/7/1/8/2/9/2" \
    --convert-to xlsx --outdir "$out" customers-xlsx.csv >/dev/null
mv "$out/customers-xlsx.xlsx" customers.xlsx
