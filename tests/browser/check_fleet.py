#!/usr/bin/env python3
"""The fleet page (--table --html) in a real browser.

For one named case: writes the fleet into a fresh folder, runs the tool for
the page and for what the page must show, read by a JSON parser (--patterns
--json, --counts --json, and the table as JSON: each file's cells), parses
the page as XML, then has headless Chromium lay it out at the width of a
landscape Letter sheet inside its margins, the narrower of the two sheets
(263 mm, 995 CSS pixels): fleet_check.js reports the summary, the counts,
each pattern block and the table of the files side by side, and whether
anything runs past the sheet's edge. Every file must be in exactly the
pattern whose differences are its own differences from the first file; the
side-by-side marks must sit exactly on the cells that differ. The page is
printed to PDF on Letter and on A4, and the sheets counted: the fleets made
as the issue made them, 60, 600 and 5,000 profiles in the same thirteen
patterns, each print on at most three sheets. A PNG of the page is drawn in
the output folder; with --pictures FOLDER the PNG goes there as well (docs/).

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
import fleets  # noqa: E402
from check_pages import Failure, chromium, expect, pdf_pages, run_in, screenshot  # noqa: E402

SHEET_PIXELS = 995  # 279.4 mm less two margins of 8 mm, at 96 pixels an inch
EPOCH = '1714564800'  # SOURCE_DATE_EPOCH: 2024-05-01 12:00 UTC


def desk_fleet(examples, folder, copies):
    """office.ses first, then branch.ses, then copies of office.ses: every
    third with its own Window Width, one with a name that is markup."""
    names = ['office.ses', 'branch.ses']
    for name in names:
        shutil.copyfile(os.path.join(examples, name), os.path.join(folder, name))
    with open(os.path.join(examples, 'office.ses'), 'rb') as f:
        office = f.read()
    for n in range(copies):
        data = bytearray(office)
        if n % 3 == 2:
            data[96:98] = (800 + n).to_bytes(2, 'little')  # Window Width
        name = 'desk %02d.ses' % n if n != 4 else 'R&D <desk>.ses'
        with open(os.path.join(folder, name), 'wb') as f:
            f.write(data)
        names.append(name)
    return names


def key_fleet(examples, folder, _):
    names = ['office.key', 'branch.key', 'legacy.key']
    for name in names:
        shutil.copyfile(os.path.join(examples, name), os.path.join(folder, name))
    return names


# name: (the fleet, its size, --diff, whether the files stand side by side,
#        the most sheets it may print on)
CASES = {
    'fleet_columns': ('desks', 2, False, True, None),
    'fleet_columns_diff': ('desks', 2, True, True, None),
    'fleet_files': ('desks', 40, True, False, None),
    'fleet_files_all': ('desks', 40, False, False, None),
    'fleet_5': ('issue', 5, True, True, 1),
    'fleet_60': ('issue', 60, True, False, 3),
    'fleet_600': ('issue', 600, True, False, 3),
    'fleet_5000': ('issue', 5000, True, False, 3),
    'fleet_keys': ('keys', 3, True, True, None),
}


def run_tool(tool, folder, arguments):
    status, out = run_in(tool, folder, arguments, {'SOURCE_DATE_EPOCH': EPOCH})
    expect(status == 0, 'status %d: %s' % (status, out[:300]))
    return out


def json_of(out):
    """A JSON document, after the line a missing key.lst gets."""
    return json.loads(out[out.index(b'{'):])


def shown(value, kind):
    """A value of the JSON documents as the page shows it."""
    if value is None:
        return 'no such key' if kind == 'keys' else 'no such button'
    if value == '':
        return 'empty'
    if kind != 'session' and value == 'Action Attention':
        return 'unbound'
    return value


def check_patterns(found, patterns, table, names, kind):
    """The blocks are the patterns, in their order, each file in the one
    whose differences from the baseline are its own."""
    drawn = found['patterns']
    expect(len(drawn) == len(patterns['patterns']), '%d pattern blocks, %d patterns' % (
        len(drawn), len(patterns['patterns'])))
    differences = {name: [] for name in names}
    for row in table['rows']:
        for n, cell in enumerate(row['cells']):
            if n > 0 and not row['alike'] and cell != row['cells'][0]:
                differences[names[n]].append((row.get('label') or row.get('name'), cell))
    seen = []
    for block, pattern in zip(drawn, patterns['patterns']):
        files = pattern['files']
        expect(block['files'] == files, 'pattern %d lists %s' % (pattern['pattern'], block['files'][:5]))
        expect(block['closed'], 'the list of pattern %d is open' % pattern['pattern'])
        expect(block['heading'].startswith('Pattern %d: %d file' % (pattern['pattern'], len(files))),
               'heading %s' % block['heading'])
        expect(block['baseline'] == pattern['baseline'], 'pattern %d: baseline?' % pattern['pattern'])
        expect(len(block['differences']) == len(pattern['differences']), 'pattern %d differences' % pattern['pattern'])
        for line, difference in zip(block['differences'], pattern['differences']):
            expect(line['baseline'] == shown(difference['baselineValue'], kind) and
                   line['value'] == shown(difference['value'], kind), 'pattern %d: %s' % (pattern['pattern'], line))
        own = [(d.get('label') or d.get('name'), d['value']) for d in pattern['differences']]
        if kind == 'session':
            for name in files:
                expect(differences[name] == own, '%s is in pattern %d, which differs in %s, not %s' % (
                    name, pattern['pattern'], own, differences[name]))
        seen += files
    expect(sorted(seen) == sorted(names), 'the files of the patterns are not the files of the fleet')


def check_counts(found, counts, kind):
    drawn = found['counts']
    expect(len(drawn) == len(counts['rows']), '%d rows of counts, %d rows differ' % (len(drawn), len(counts['rows'])))
    for line, row in zip(drawn, counts['rows']):
        values = row['values']
        expect([v['value'] for v in line['values']] == [shown(v['value'], kind) for v in values[:10]] and
               [v['files'] for v in line['values']] == [v['files'] for v in values[:10]] and
               [v['baseline'] for v in line['values']] == [v['baseline'] for v in values[:10]],
               'counts of %s: %s' % (line['name'], line['values']))
        bars = [v['bar'] for v in line['values']]
        expect(bars == sorted(bars, reverse=True), 'bars of %s are not in order: %s' % (line['name'], bars))
        if len(values) > 10:
            expect(line['more'] == '%d other values' % (len(values) - 10), 'the rest of %s' % line['name'])


def check_columns(found, table, names):
    expect(found['files'][1:] == names, 'file headings: %s' % found['files'])
    expect(found['stickyHeadings'] == len(found['files']), 'headings not sticky')
    expect(found['headingGroup'] == 'table-header-group', 'the heading does not repeat on printed sheets')
    rows = table['rows']
    kind = table['kind']
    expect(len(found['rows']) == len(rows), '%d rows drawn, %d in the table' % (len(found['rows']), len(rows)))
    for drawn, row in zip(found['rows'], rows):
        label = row.get('label') or '%d %s %s' % (row['number'], row['name'], row['shift'])
        expect(drawn['name'] == label, 'row %s drawn as %s' % (label, drawn['name']))
        cells = [shown(cell, kind) if kind != 'session' else cell for cell in row['cells']]
        expect(drawn['cells'] == cells, 'cells of %s: %s' % (label, drawn['cells']))
        expected = [n > 0 and cell != row['cells'][0] for n, cell in enumerate(row['cells'])]
        expect(drawn['marked'] == expected, 'marks of %s: %s' % (label, drawn['marked']))
    expect(any(any(r['marked']) for r in found['rows']), 'no cell is marked')


def check_case(name, tool, examples, out_folder, pictures):
    fleet, size, diff, columns, most_sheets = CASES[name]
    with tempfile.TemporaryDirectory() as folder:
        if fleet == 'issue':
            names, _ = fleets.make_fleet(tool, examples, folder, size)
        else:
            names = (desk_fleet if fleet == 'desks' else key_fleet)(examples, folder, size)
        options = ['--table'] + (['--diff'] if diff else [])
        page = run_tool(tool, folder, options + ['--html'] + names)
        table = json_of(run_tool(tool, folder, options + ['--json'] + names))
        patterns = json_of(run_tool(tool, folder, ['--patterns', '--json'] + names))
        counts = json_of(run_tool(tool, folder, ['--counts', '--json'] + names))
        here = os.path.realpath(folder)
    page_path = os.path.join(out_folder, name + '.html')
    with open(page_path, 'wb') as out:
        out.write(page)
    try:
        tree = ElementTree.fromstring(page.decode('utf-8').split('\n', 1)[1])
    except ElementTree.ParseError as error:
        raise Failure('the page is not well-formed: %s' % error)
    kind = table['kind']
    extension = {'session': 'SES', 'keys': 'KEY'}[kind]
    title = tree.find('head/title').text
    expect(title == 'Fleet of %d %s files: %s' % (len(names), extension, names[0]), 'title: %s' % title)
    about = ''.join(tree.find('body/p').itertext())
    for said in ('Baseline: %s' % names[0], 'rareduzuver 1.0', here, '2024-05-01 12:00 UTC'):
        expect(said in about, 'the page does not say %r: %s' % (said, about))

    found = check_pages.lay_out(page_path, 'fleet_check.js', 'fleet-check', SHEET_PIXELS)
    expect(found['script'] == 1, 'a script besides the check')
    expect(found['pageWidth'] <= found['windowWidth'] and found['widest'] <= SHEET_PIXELS,
           'the page is wider than the sheet: %s' % {k: found[k] for k in ('pageWidth', 'windowWidth', 'widest')})
    rows_word = {'session': 'Settings', 'keys': 'Key bindings'}[kind]
    expect(found['summary'] == {'Files': len(names), 'Patterns': patterns['patternCount'],
                                'Files as the baseline': len(names) - patterns['driftingFiles'],
                                'Files that differ from it': patterns['driftingFiles'],
                                rows_word + ' that differ': len(counts['rows'])}, 'summary: %s' % found['summary'])
    expect(not any(q['bold'] for q in found['quiet']), 'a quiet text is bold: %s' % found['quiet'])
    check_counts(found, counts, kind)
    check_patterns(found, patterns, table, names, kind)
    if columns:
        expect(found['layout'] == 'columns', 'the files are not side by side')
        check_columns(found, table, names)
    else:
        expect(found['layout'] == '', 'the files stand side by side')
    if kind == 'keys':
        quiet = {q['text'] for q in found['quiet']}
        expect(quiet == {'unbound', 'no such key'}, 'quiet texts: %s' % quiet)

    a4_path = os.path.join(out_folder, name + '.a4.html')
    with open(a4_path, 'wb') as out:
        out.write(page.replace(b'@page{size:landscape;', b'@page{size:A4 landscape;', 1))
    sheets = {}
    for sheet, path in (('Letter', page_path), ('A4', a4_path)):
        sheets[sheet] = pdf_pages(path, os.path.join(out_folder, '%s.%s.pdf' % (name, sheet)))
        expect(sheets[sheet] >= 1, 'nothing printed')
        if most_sheets:
            expect(sheets[sheet] <= most_sheets, 'printed on %d %s sheets' % (sheets[sheet], sheet))
    png = os.path.join(out_folder, name + '.png')
    screenshot(os.path.abspath(page_path), png, SHEET_PIXELS + 16, 900)
    if pictures:
        shutil.copyfile(png, os.path.join(pictures, name.replace('_', '-') + '.png'))
    return '%d files, %d patterns: %d sheets on Letter, %d on A4' % (
        len(names), patterns['patternCount'], sheets['Letter'], sheets['A4'])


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
        said = check_case(args.case, os.path.abspath(args.tool), args.examples, os.path.abspath(args.out),
                          args.pictures)
    except Failure as failure:
        print('%s: %s' % (args.case, failure))
        return 1
    print('%s: as expected; %s' % (args.case, said))
    return 0


if __name__ == '__main__':
    sys.exit(main())
