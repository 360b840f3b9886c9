#!/usr/bin/env python3
"""The fleet page (--table --html) in a real browser.

For one named case: writes the fleet into a fresh folder, runs the tool for
the page and for the same table as JSON (the cells the page must show, read
by a JSON parser), parses the page as XML, then has headless Chromium lay it
out at the width of a landscape A4 sheet inside its margins (281 mm, 1062
CSS pixels): fleet_check.js reports the layout, every marked cell and each
file's differences, and whether anything runs past the sheet's edge. The
marks must sit exactly on the cells that differ from the first file's.
The page is printed to PDF and drawn to a PNG in the output folder; with
--pictures FOLDER the PNG of the case goes there as well (docs/).

Exit status 77 (skipped) when Chromium is not installed.
"""
import argparse
import json
import os
import re
import shutil
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import check_pages  # noqa: E402
from check_pages import Failure, chromium, expect, run_in, screenshot  # noqa: E402

SHEET_PIXELS = 1062  # 297 mm less two margins of 8 mm, at 96 pixels an inch


def profile_fleet(examples, folder):
    """office.ses first, then branch.ses, then copies of office.ses: every
    third with its own Window Width, one with a name that is markup."""
    with open(os.path.join(examples, 'office.ses'), 'rb') as f:
        office = f.read()
    names = ['office.ses', 'branch.ses']
    shutil.copyfile(os.path.join(examples, 'branch.ses'), os.path.join(folder, 'branch.ses'))
    with open(os.path.join(folder, 'office.ses'), 'wb') as f:
        f.write(office)
    return names, office


def write_copies(folder, office, count, names):
    for n in range(count):
        data = bytearray(office)
        if n % 3 == 2:
            data[96:98] = (800 + n).to_bytes(2, 'little')  # Window Width
        name = 'desk %02d.ses' % n if n != 4 else 'R&D <desk>.ses'
        with open(os.path.join(folder, name), 'wb') as f:
            f.write(data)
        names.append(name)


# name: (copies of office.ses after office.ses and branch.ses, --diff, the layout)
CASES = {
    'fleet_columns': (2, False, 'columns'),
    'fleet_columns_diff': (2, True, 'columns'),
    'fleet_files': (40, True, 'files'),
    'fleet_files_all': (40, False, 'files'),
}


def run_tool(tool, folder, arguments):
    status, out = run_in(tool, folder, arguments)
    expect(status == 0, 'status %d' % status)
    return out


def lay_out(page_path):
    return check_pages.lay_out(page_path, 'fleet_check.js', 'fleet-check', SHEET_PIXELS)


def check_case(name, tool, examples, out_folder, pictures):
    copies, diff, layout = CASES[name]
    with tempfile.TemporaryDirectory() as folder:
        names, office = profile_fleet(examples, folder)
        write_copies(folder, office, copies, names)
        options = ['--table'] + (['--diff'] if diff else [])
        page = run_tool(tool, folder, options + ['--html'] + names)
        table = json.loads(run_tool(tool, folder, options + ['--json'] + names))
    page_path = os.path.join(out_folder, name + '.html')
    with open(page_path, 'wb') as out:
        out.write(page)
    try:
        tree = ElementTree.fromstring(page.decode('utf-8').split('\n', 1)[1])
    except ElementTree.ParseError as error:
        raise Failure('the page is not well-formed: %s' % error)
    title = tree.find('head/title').text
    expect(title == 'Fleet of %d SES files: office.ses' % len(names), 'title: %s' % title)
    expect('Baseline: office.ses' in ''.join(tree.find('body/p').itertext()), 'the baseline is not named')

    found = lay_out(page_path)
    expect(found['layout'] == layout, 'layout %s, not %s' % (found['layout'], layout))
    expect(found['script'] == 1, 'a script besides the check')
    expect(found['pageWidth'] <= found['windowWidth'] and found['tableRight'] <= SHEET_PIXELS,
           'the page is wider than the sheet: %s' % found)
    expect(found['stickyHeadings'] == len(found['files']) and found['files'], 'headings not sticky')
    expect(found['headingGroup'] == 'table-header-group', 'the heading does not repeat on printed sheets')
    rows = table['rows']
    if layout == 'columns':
        expect(found['files'][1:] == names, 'file headings: %s' % found['files'])
        expect(len(found['rows']) == len(rows), '%d rows drawn, %d in the table' % (len(found['rows']), len(rows)))
        for drawn, row in zip(found['rows'], rows):
            expect(drawn['name'] == row['label'], 'row %s drawn as %s' % (row['label'], drawn['name']))
            expect(drawn['cells'] == row['cells'], 'cells of %s: %s' % (row['label'], drawn['cells']))
            expected = [n > 0 and cell != row['cells'][0] for n, cell in enumerate(row['cells'])]
            expect(drawn['marked'] == expected, 'marks of %s: %s' % (row['label'], drawn['marked']))
        expect(any(any(r['marked']) for r in found['rows']), 'no cell is marked')
    else:
        expect([d['file'] for d in found['differences']] == names, 'files: %s' % found['differences'])
        for n, drawn in enumerate(found['differences']):
            differing = [row for row in rows if n > 0 and row['cells'][n] != row['cells'][0]]
            expect(drawn['values'] == [row['cells'][n] for row in differing], '%s shows %s' % (names[n], drawn))
            expect(drawn['baseline'] == [row['cells'][0] for row in differing], '%s: baseline %s' % (names[n], drawn))
            expect(drawn['marked'] == bool(differing), '%s marked: %s' % (names[n], drawn['marked']))

    pdf = os.path.join(out_folder, name + '.pdf')
    chromium(['--no-pdf-header-footer', '--print-to-pdf=' + pdf, 'file://' + os.path.abspath(page_path)])
    with open(pdf, 'rb') as f:
        pages = len(re.findall(rb'/Type\s*/Page(?![a-z])', f.read()))
    expect(pages >= 1, 'nothing printed')
    png = os.path.join(out_folder, name + '.png')
    screenshot(os.path.abspath(page_path), png, SHEET_PIXELS, 700)
    if pictures:
        shutil.copyfile(png, os.path.join(pictures, name.replace('_', '-') + '.png'))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--case', required=True, choices=sorted(CASES))
    parser.add_argument('--tool', required=True)
    parser.add_argument('--examples', required=True)
    parser.add_argument('--out', required=True)
    parser.add_argument('--pictures')
    args = parser.parse_args()
    if not shutil.which('chromium'):
        print('chromium is not installed')
        return 77
    os.makedirs(args.out, exist_ok=True)
    try:
        check_case(args.case, os.path.abspath(args.tool), args.examples, os.path.abspath(args.out), args.pictures)
    except Failure as failure:
        print('%s: %s' % (args.case, failure))
        return 1
    print('%s: as expected' % args.case)
    return 0


if __name__ == '__main__':
    sys.exit(main())
