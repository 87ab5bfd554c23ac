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
for (const entry of text.matchAll(/ORVANDE_TEXT\(\s*(Page\w+)\s*,((?:\s*(?:"(?:[^"\\]|\\.)*"|,))*)\s*\)/g)) {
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
// Every page text of the catalogue read, whatever the layout of its entry.
const named = [...text.matchAll(/ORVANDE_TEXT\(\s*(Page\w+)/g)].map((m) => m[1]);
const missed = named.filter((name) => !(name in texts.fr));
if (!named.length || missed.length) {
  throw new Error(source + ': page texts not read: ' + (missed.join(', ') || 'none found'));
}
fs.writeFileSync(output, '// Made from display/catalogue.def by web/catalogue.js.\n' +
                 'Module.orvandeTexts = ' + JSON.stringify(texts, null, 1) + ';\n');
