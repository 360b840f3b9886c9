#!/usr/bin/env python3
"""The tool's HTML pages in a real browser.

For one named case: runs the tool (in a fresh folder, HOME and WINEPREFIX
inside it, key.lst placed there or not), checks its status and that it
wrote nothing to standard error, parses the page as XML (the pages are
written well-formed, so a stray < or & from a file breaks the parse), then
has headless Chromium lay it out: page_check.js reports every key and
button drawn, those whose text overflows, and the page's text. The page is
also printed to PDF (it must take one sheet) and drawn to a PNG in the
output folder. With --pictures FOLDER it only draws the README pictures.

Exit status 77 (skipped) when Chromium is not installed.
"""
import argparse
import html
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

HERE = os.path.dirname(os.path.abspath(__file__))
KEY_LIST = 'drive_c/Program Files (x86)/Olverun/TarnuTN3270/key.lst'
CHROMIUM_FLAGS = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
                  '--disable-background-networking', '--disable-component-update', '--disable-sync',
                  '--hide-scrollbars']
HOSTILE_NAME = 'R&D\'s "<map>".key'

# The texts the markup fixtures hold, as a reader must see them: each byte
# the character of its number, control characters as their pictures.
MARKUP_TEXTS = {
    'keys': ['<script>alert(1)</script>', 'Clear & "Reset"', "'quoted'", 'Tab\u241b\u2421', 'caf\u00e9 \\x85',
             '</div></body>', '&amp;&lt;', '<!--', '"><img src=x onerror=alert(1)>.mac', '--></style><b>.mac',
             'a_macro_name_far_too_long_for_any_key_of_the_keyboard.mac', "'<'", "'&'", '\'"\'', "'''",
             "'\u241b'", "'\u00ff'", 'type 9', '<Shift>', 'Oper 200', HOSTILE_NAME],
    'buttons': ['<script>alert(1)</script>', 'Clear & "Reset"', '"><img src=x onerror=alert(1)>.mac', "'<'",
                'caf\u00e9 \\x85', 'a_macro_name_far_too_long_for_any_key_of_the_keyboard.mac', '</div></body>',
                '--></style><b>.mac', '<!--'],
}


class Failure(Exception):
    pass


def expect(condition, message):
    if not condition:
        raise Failure(message)


def chromium(arguments, timeout=90):
    with tempfile.TemporaryDirectory() as profile:
        run = subprocess.run(['chromium'] + CHROMIUM_FLAGS + ['--user-data-dir=' + profile] + arguments,
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=timeout)
    return run.stdout


def run_in(tool, folder, arguments, more_environment=None):
    """Runs the tool in `folder`, its home and Wine prefix there; nothing on standard error."""
    environment = {'PATH': os.environ.get('PATH', '/usr/bin:/bin'), 'HOME': folder,
                   'WINEPREFIX': os.path.join(folder, 'wine'), 'LC_ALL': 'C'}
    environment.update(more_environment or {})
    run = subprocess.run([tool] + arguments, cwd=folder, env=environment,
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
    expect(run.stderr == b'', 'the tool wrote to standard error: %r' % run.stderr)
    return run.returncode, run.stdout


def run_tool(tool, folder, arguments, key_list=None):
    if key_list:
        target = os.path.join(folder, 'wine', KEY_LIST)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(key_list, target)
    return run_in(tool, folder, ['--html'] + arguments)


def lay_out(page_path, script='page_check.js', element='page-check', width=None):
    """The findings of a check script (page_check.js) on a copy of the page."""
    with open(page_path, encoding='utf-8') as page:
        text = page.read()
    with open(os.path.join(HERE, script), encoding='utf-8') as check_script:
        check = check_script.read()
    copy = page_path + '.check.html'
    with open(copy, 'w', encoding='utf-8') as out:
        out.write(text.replace('</body>', '<script>' + check + '</script></body>'))
    window = ['--window-size=%d,800' % width] if width else []
    dom = chromium(['--dump-dom'] + window + ['file://' + copy]).decode('utf-8')
    found = re.findall(r'<pre id="%s">(.*?)</pre>' % element, dom, re.S)
    expect(found, 'the browser did not lay the page out')
    return json.loads(html.unescape(found[-1]))


def pdf_pages(page_path, pdf_path):
    chromium(['--no-pdf-header-footer', '--print-to-pdf=' + pdf_path, 'file://' + page_path])
    with open(pdf_path, 'rb') as pdf:
        return len(re.findall(rb'/Type\s*/Page(?![a-z])', pdf.read()))


def screenshot(page_path, png_path, width, height, scale=1):
    chromium(['--screenshot=' + png_path, '--window-size=%d,%d' % (width, height),
              '--force-device-scale-factor=%s' % scale, 'file://' + page_path])
    expect(os.path.getsize(png_path) > 1000, 'no picture was drawn')


def check_markup(tree):
    """Nothing the page holds came from a file's bytes as markup."""
    for element in tree.iter():
        expect(element.tag in ALLOWED_ELEMENTS, 'an element the tool never writes: %s' % element.tag)
        for name in element.attrib:
            expect(name in ALLOWED_ATTRIBUTES, 'an attribute the tool never writes: %s' % name)


ALLOWED_ELEMENTS = {'html', 'head', 'meta', 'title', 'style', 'body', 'h1', 'p', 'q', 'div', 'b', 'span', 'del',
                    'ins', 'table', 'thead', 'tbody', 'tr', 'th', 'td'}
ALLOWED_ATTRIBUTES = {'lang', 'charset', 'class', 'style', 'title', 'data-key', 'data-button'}


def key_count(path):
    with open(path, 'rb') as f:
        version = f.read(20)
    return 116 if version == b'Tarnu Keytable V1.00' else 119


def button_count(path):
    with open(path, 'rb') as f:
        data = f.read(26)
    return data[25] if len(data) > 25 else 0


# name: (files, with the markup key.lst, what is drawn)
CASES = {
    'office_key': (['office.key'], False, 'keys'),
    'branch_key': (['branch.key'], False, 'keys'),
    'legacy_key': (['legacy.key'], False, 'keys'),
    'office_bar': (['office.bar'], False, 'buttons'),
    'office_pad': (['office.pad'], False, 'buttons'),
    'compare_keys': (['office.key', 'branch.key'], False, 'keys'),
    'markup_key': (['markup.key'], True, 'keys'),
    'markup_bar': (['markup.bar'], True, 'buttons'),
    'markup_pad': (['markup.pad'], True, 'buttons'),
}


def check_case(name, tool, sources, out_folder):
    files, with_key_list, drawn = CASES[name]
    with tempfile.TemporaryDirectory() as folder:
        names = []
        for file in files:
            target = HOSTILE_NAME if file == 'markup.key' else file
            shutil.copyfile(os.path.join(sources, file), os.path.join(folder, target))
            names.append(target)
        status, page = run_tool(tool, folder, names, os.path.join(sources, 'key.lst') if with_key_list else None)
        expect(status == 0, 'status %d' % status)
        page_path = os.path.join(out_folder, name + '.html')
        with open(page_path, 'wb') as out:
            out.write(page)
        try:
            tree = ElementTree.fromstring(page.decode('utf-8').split('\n', 1)[1])
        except ElementTree.ParseError as error:
            raise Failure('the page is not well-formed: %s' % error)
        check_markup(tree)
        expect(tree.find('head/title').text.endswith(names[0]), 'the title does not name the file')

        found = lay_out(page_path)
        expect(not found['overflowing'], 'text overflows: %s' % found['overflowing'])
        expect(not found['outside'], 'drawn outside the board: %s' % found['outside'])
        expect(set(found['elements']) <= ALLOWED_ELEMENTS | {'script', 'pre'}, 'elements: %s' % found['elements'])
        expect(found['elements'].get('script') == 1, 'a script besides the check')
        if drawn == 'keys':
            expected = {str(key): 1 for key in range(key_count(os.path.join(folder, names[0])))}
            expect(found['keys'] == expected, 'keys drawn: %s' % found['keys'])
        else:
            expected = {str(button): 1 for button in range(button_count(os.path.join(folder, names[0])))}
            expect(found['buttons'] == expected, 'buttons drawn: %s' % found['buttons'])
        if with_key_list:
            for text in MARKUP_TEXTS[drawn]:
                expect(text in found['bodyText'], 'the page does not show %r' % text)
        if name == 'compare_keys':
            differing = {div.get('data-key') for div in tree.iter('div') if 'differs' in div.get('class', '')}
            expect(differing == {'12', '67', '70', '95'}, 'keys marked as differing: %s' % differing)
            expect(len(tree.findall('.//table/tbody/tr')) == 4, 'the list of differences')
        else:
            # Chromium would shrink a page too wide for the sheet to fit it:
            # the drawing itself must fit inside the 8 mm margins of the
            # smaller sheet (Letter across, A4 down); on screen the body has
            # 4 mm of padding around it that print leaves out.
            expect(found['widthMm'] - 8 <= 279.4 - 16, 'the drawing is %.1f mm wide' % found['widthMm'])
            expect(found['heightMm'] - 8 <= 210 - 16, 'the page is %.1f mm high' % found['heightMm'])
            # Chromium prints on Letter; a copy that asks for A4 shows the other sheet.
            a4_path = os.path.join(out_folder, name + '.a4.html')
            with open(a4_path, 'wb') as out:
                out.write(page.replace(b'@page{size:landscape;', b'@page{size:A4 landscape;', 1))
            for sheet, path in (('Letter', page_path), ('A4', a4_path)):
                pages = pdf_pages(path, os.path.join(out_folder, '%s.%s.pdf' % (name, sheet)))
                expect(pages == 1, 'printed on %d %s pages' % (pages, sheet))
        screenshot(page_path, os.path.join(out_folder, name + '.png'), found['width'], found['height'])
        return found


def draw_pictures(tool, examples, folder):
    """The README's pictures of the office examples."""
    os.makedirs(folder, exist_ok=True)
    for example, picture in (('office.key', 'office-key.png'), ('office.pad', 'office-pad.png'),
                             ('office.bar', 'office-bar.png')):
        with tempfile.TemporaryDirectory() as work:
            shutil.copyfile(os.path.join(examples, example), os.path.join(work, example))
            status, page = run_tool(tool, work, [example])
            expect(status == 0, 'status %d' % status)
            page_path = os.path.join(work, 'page.html')
            with open(page_path, 'wb') as out:
                out.write(page)
            found = lay_out(page_path)
            screenshot(page_path, os.path.join(folder, picture), found['width'], found['height'], 1.5)
            print('drew', os.path.join(folder, picture))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--tool', required=True)
    parser.add_argument('--examples', required=True, help='the bundled examples')
    parser.add_argument('--fixtures', help='the folder html_fixture_writer filled')
    parser.add_argument('--out', help='where pages, PDFs and PNGs are kept')
    parser.add_argument('--case', choices=sorted(CASES))
    parser.add_argument('--pictures', help='draw the README pictures into this folder')
    arguments = parser.parse_args()
    arguments.tool = os.path.abspath(arguments.tool)
    if not shutil.which('chromium'):
        print('SKIPPED: chromium is not installed (apt-get install chromium)')
        return 77
    try:
        if arguments.pictures:
            draw_pictures(arguments.tool, arguments.examples, arguments.pictures)
            return 0
        os.makedirs(arguments.out, exist_ok=True)
        sources = arguments.fixtures if arguments.case.startswith('markup') else arguments.examples
        found = check_case(arguments.case, arguments.tool, sources, arguments.out)
        print('%s: %d keys, %d buttons drawn once each, nothing overflows; %d texts cut, each with its title; '
              'page %.0f by %.0f mm' % (arguments.case, len(found['keys']), len(found['buttons']), len(found['cut']),
                                        found['widthMm'], found['heightMm']))
        return 0
    except (Failure, subprocess.TimeoutExpired) as failure:
        print('FAILED %s: %s' % (arguments.case or 'pictures', failure))
        return 1


if __name__ == '__main__':
    sys.exit(main())
