#!/usr/bin/env python3
"""Fleets of session profiles as an administrator has them, made from the
bundled office.ses with the tool's own --set: the baseline office.ses, copies
of it, and twelve groups of copies that drift, each group in one to three
settings (host, port and TLS; terminal type; window size; session name;
window title). The files of the groups lie among the plain copies, in name
order as a folder lists them.

    python3 fleets.py TOOL EXAMPLES FOLDER FILES    writes a fleet of FILES
"""
import os
import random
import shutil
import subprocess
import sys

# Each group's --set pairs.
GROUPS = [
    [('Last Used Host Name', 'mvs3.example.org'), ('Last Used Port', '23'), ('Last Used SSL Mode', 'None')],
    [('Last Used Host Name', 'mvs4.example.org'), ('Last Used Port', '992')],
    [('Last Used SSL Mode', 'TLS1.0')],
    [('Terminal Type', 'Mod-2')],
    [('Terminal Type', 'Mod-5')],
    [('Window Width', '800'), ('Window Height', '600')],
    [('Window Width', '1280')],
    [('Session Name', 'Payroll')],
    [('Session Name', 'Claims'), ('Window Title', 'Claims - MVS1')],
    [('Window Title', 'Office')],
    [('Last Used Host Name', 'mvs3.example.org')],
    [('Terminal Type', 'Mod-3'), ('Window Width', '1152')],
]

# The files of each group, by the fleet's size: the 600 (12 groups
# of 18 to 20), scaled to 5,000 and down to 60; 5 files hold two groups.
GROUP_SIZES = {
    5: [1, 1],
    60: [2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1],
    600: [20, 20, 19, 19, 19, 19, 19, 19, 19, 19, 18, 18],
    5000: [159] * 12,
}


def make_fleet(tool, examples, folder, files):
    """Writes the fleet into `folder`; returns the names to give the tool,
    the baseline first, and each drifting file's group (0 to 11)."""
    with open(os.path.join(examples, 'office.ses'), 'rb') as f:
        office = f.read()
    with open(os.path.join(folder, 'office.ses'), 'wb') as f:
        f.write(office)
    templates = []
    for number, sets in enumerate(GROUPS[:len(GROUP_SIZES[files])]):
        name = 'group%02d.ses' % number
        with open(os.path.join(folder, name), 'wb') as f:
            f.write(office)
        arguments = []
        for path, value in sets:
            arguments += ['--set', path, value]
        run = subprocess.run([tool, '--no-backup'] + arguments + [name], cwd=folder, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE)
        if run.returncode != 0 or run.stderr:
            raise RuntimeError('--set failed: %r' % run.stdout)
        with open(os.path.join(folder, name), 'rb') as f:
            templates.append(f.read())
        os.remove(os.path.join(folder, name))
    kinds = [None] * (files - 1 - sum(GROUP_SIZES[files]))
    for number, size in enumerate(GROUP_SIZES[files]):
        kinds += [number] * size
    random.Random(files).shuffle(kinds)
    names, groups = ['office.ses'], {}
    for at, group in enumerate(kinds):
        name = 'ws%04d.ses' % (at + 1)
        with open(os.path.join(folder, name), 'wb') as f:
            f.write(office if group is None else templates[group])
        names.append(name)
        if group is not None:
            groups[name] = group
    return names, groups


if __name__ == '__main__':
    tool, examples, folder, count = sys.argv[1:5]
    os.makedirs(folder, exist_ok=True)
    made, _ = make_fleet(os.path.abspath(tool), examples, folder, int(count))
    print(' '.join(made))
