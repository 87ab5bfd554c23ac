// Writes the page's texts of the game's catalogue (display/catalogue.def,
// the entries named Page...) as a script that sets Module.orvandeTexts:
// { fr: { PageName: text, ... }, en: {...}, nl: {...} }.
// Usage: node catalogue.js CATALOGUE OUTPUT
'use strict';
const fs = require('fs');

const [source, output] = process.argv.slice(2);
const text = fs.readFileSync(source, 'utf8').replace(/^\s*\/\/.*$/gm, '');
const texts = { fr: {}, en: {}, nl: {} };
// The entry's name, then its six forms: C string literals (which may hold
// \" and \\), adjacent ones making one string, between commas.
for (const entry of text.matchAll(/ORVANDE_TEXT\((Page\w+),((?:\s*(?:"(?:[^"\\]|\\.)*"|,))*)\s*\)/g)) {
  const forms = [];
  let current = null;
  // Adjacent literals make one string; a comma ends it.
  for (const token of entry[2].matchAll(/"((?:[^"\\]|\\.)*)"|,/g)) {
    if (token[0] === ',') {
      forms.push(current);
      current = null;
    } else {
      current = (current || '') + JSON.parse('"' + token[1] + '"');
    }
  }
  forms.push(current);
  if (forms.length !== 6) throw new Error(entry[1] + ': ' + forms.length + ' forms, not 6');
  texts.fr[entry[1]] = forms[0];
  texts.en[entry[1]] = forms[2];
  texts.nl[entry[1]] = forms[4];
}
if (!Object.keys(texts.fr).length) throw new Error('no page texts in ' + source);
fs.writeFileSync(output, '// Made from display/catalogue.def by web/catalogue.js.\n' +
                 'Module.orvandeTexts = ' + JSON.stringify(texts, null, 1) + ';\n');
