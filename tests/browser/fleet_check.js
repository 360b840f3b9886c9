// Laid into a copy of a fleet page by check_fleet.py: reads the page as the
// browser drew it (the summary, the counts, each pattern block with its
// differences and files, and the table of the files side by side when there
// is one, with each row's marked cells), the texts shown quietly (bindings
// nobody set, keys a file lacks) and whether they are bold, whether
// anything runs past the window's right edge, and the styles that keep the
// side-by-side headings in view and repeat them on printed sheets; writes
// the findings as JSON into the element whose id is fleet-check.
(function () {
  const text = (element) => (element ? element.textContent : '');
  const found = {
    summary: {}, counts: [], patterns: [], layout: '', files: [], rows: [], quiet: [],
    pageWidth: document.documentElement.scrollWidth, windowWidth: window.innerWidth, widest: 0,
    stickyHeadings: 0, headingGroup: '', script: document.querySelectorAll('script').length,
  };
  for (const element of document.querySelectorAll('table, section, p, details')) {
    found.widest = Math.max(found.widest, element.getBoundingClientRect().right);
  }
  for (const tr of document.querySelectorAll('table.summary tr')) {
    found.summary[text(tr.querySelector('th'))] = Number(text(tr.querySelector('td')));
  }
  let row = null;
  for (const tr of document.querySelectorAll('table.counts tbody tr')) {
    const th = tr.querySelector('th');
    if (th) {
      row = { name: text(th), values: [], more: '' };
      found.counts.push(row);
    }
    if (tr.classList.contains('more')) {
      row.more = text(tr.querySelector('td'));
      continue;
    }
    const cells = tr.querySelectorAll('td');
    row.values.push({ value: text(cells[0]), files: Number(text(cells[1])),
                      baseline: cells[0].querySelector('b') !== null,
                      bar: parseFloat(cells[2].querySelector('span').style.width) });
  }
  for (const section of document.querySelectorAll('section.pattern')) {
    const listed = section.querySelectorAll('details li');
    const named = text(section.querySelector('p.files'));
    found.patterns.push({
      heading: text(section.querySelector('h3')),
      baseline: section.classList.contains('baseline'),
      differences: Array.from(section.querySelectorAll('table.differences tbody tr')).map((tr) => ({
        name: text(tr.querySelector('th')), baseline: text(tr.querySelector('del')),
        value: text(tr.querySelector('td.differs')) })),
      files: listed.length ? Array.from(listed).map(text) : named.split(', '),
      named: named,
      closed: section.querySelector('details') ? !section.querySelector('details').open : true,
    });
  }
  for (const span of document.querySelectorAll('.quiet')) {
    const weight = getComputedStyle(span).fontWeight;
    found.quiet.push({ text: text(span), bold: weight === 'bold' || Number(weight) >= 600 });
  }
  const table = document.querySelector('table.columns');
  if (table) {
    found.layout = 'columns';
    for (const th of table.querySelectorAll('thead th')) {
      if (getComputedStyle(th).position === 'sticky') found.stickyHeadings += 1;
      found.files.push(th.textContent);
    }
    found.headingGroup = getComputedStyle(table.querySelector('thead')).display;
    for (const tr of table.querySelectorAll('tbody tr')) {
      const th = tr.querySelector('th');
      if (th && th.classList.contains('section')) continue;
      const cells = Array.from(tr.querySelectorAll('td'));
      found.rows.push({ name: th.textContent, cells: cells.map((td) => td.textContent),
                        marked: cells.map((td) => td.classList.contains('differs')) });
    }
  }
  const pre = document.createElement('pre');
  pre.id = 'fleet-check';
  pre.textContent = JSON.stringify(found);
  document.body.appendChild(pre);
})();
