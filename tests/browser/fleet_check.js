// Laid into a copy of a fleet page by check_fleet.py: reads the table as
// the browser drew it (its layout, each row's marked cells, each file's
// differences), whether anything runs past the window's right edge, and the
// styles that keep the headings in view and repeat them on printed sheets;
// writes the findings as JSON into the element whose id is fleet-check.
(function () {
  const table = document.querySelector('table');
  const found = {
    layout: table ? table.className : '',
    files: [], rows: [], differences: [],
    pageWidth: document.documentElement.scrollWidth, windowWidth: window.innerWidth,
    tableRight: table ? table.getBoundingClientRect().right : 0,
    stickyHeadings: 0, headingGroup: '', script: document.querySelectorAll('script').length,
  };
  for (const th of document.querySelectorAll('thead th')) {
    if (getComputedStyle(th).position === 'sticky') found.stickyHeadings += 1;
    found.files.push(th.textContent);
  }
  const thead = document.querySelector('thead');
  if (thead) found.headingGroup = getComputedStyle(thead).display;
  for (const tr of document.querySelectorAll('tbody tr')) {
    const th = tr.querySelector('th');
    if (th && th.classList.contains('section')) continue;
    const cells = Array.from(tr.querySelectorAll('td'));
    if (found.layout === 'columns') {
      found.rows.push({ name: th.textContent, cells: cells.map((td) => td.textContent),
                        marked: cells.map((td) => td.classList.contains('differs')) });
    } else {
      found.differences.push({ file: th.textContent,
                               values: Array.from(tr.querySelectorAll('li b')).map((b) => b.textContent),
                               baseline: Array.from(tr.querySelectorAll('li del')).map((d) => d.textContent),
                               marked: cells.length === 1 && cells[0].classList.contains('differs') });
    }
  }
  const pre = document.createElement('pre');
  pre.id = 'fleet-check';
  pre.textContent = JSON.stringify(found);
  document.body.appendChild(pre);
})();
