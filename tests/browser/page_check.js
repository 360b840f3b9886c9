// Laid into a copy of a page by check_pages.py: measures every key and
// button as the browser drew it and writes the findings into the page, as
// JSON in the element whose id is page-check, for --dump-dom to carry out.
(function () {
  const found = { keys: {}, buttons: {}, overflowing: [], cut: [], outside: [] };
  const page = document.querySelector('.board');
  const pageBox = page ? page.getBoundingClientRect() : null;
  for (const box of document.querySelectorAll('[data-key],[data-button]')) {
    const isKey = box.hasAttribute('data-key');
    const number = isKey ? box.getAttribute('data-key') : box.getAttribute('data-button');
    const counts = isKey ? found.keys : found.buttons;
    counts[number] = (counts[number] || 0) + 1;
    const name = (isKey ? 'key ' : 'button ') + number;
    if (box.scrollWidth > box.clientWidth || box.scrollHeight > box.clientHeight) {
      found.overflowing.push(name);
    }
    const outer = box.getBoundingClientRect();
    for (const line of box.children) {
      const inner = line.getBoundingClientRect();
      if (inner.right > outer.right + 0.5 || inner.bottom > outer.bottom + 0.5 ||
          inner.left < outer.left - 0.5 || inner.top < outer.top - 0.5) {
        found.overflowing.push(name + ' line ' + line.className);
      }
      if (line.scrollWidth > line.clientWidth) {
        // A cut line must say in its title what it holds.
        if (line.title) found.cut.push(name + ': ' + line.title);
        else found.overflowing.push(name + ' line ' + line.className + ' cut without a title');
      }
    }
    if (pageBox && (outer.right > pageBox.right + 0.5 || outer.bottom > pageBox.bottom + 0.5)) {
      found.outside.push(name);
    }
  }
  found.elements = {};
  for (const element of document.querySelectorAll('*')) {
    found.elements[element.localName] = (found.elements[element.localName] || 0) + 1;
  }
  found.bodyText = document.body.innerText;
  // The size a picture of the page needs: the drawing and the text around it.
  found.width = Math.ceil((pageBox ? pageBox.right : document.body.scrollWidth) + 16);
  found.height = Math.ceil(document.body.getBoundingClientRect().bottom);
  // The same in millimetres (96 pixels to the inch), for the printed sheet.
  found.widthMm = (pageBox ? pageBox.right : 0) * 25.4 / 96;
  found.heightMm = document.body.getBoundingClientRect().bottom * 25.4 / 96;
  const report = document.createElement('pre');
  report.id = 'page-check';
  report.textContent = JSON.stringify(found);
  document.body.appendChild(report);
})();
