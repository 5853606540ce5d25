// Puts the page together: one HTML file with the program module (base64), its glue, xterm.js and its
// style sheet and the page's own script and style inlined, so that it loads nothing from anywhere.
// Its Content-Security-Policy allows only these scripts (by their hashes) and WebAssembly, and no
// fetch, frame, font, image or form of any kind. The list of programs is the table of programs in
// cmake/programs.cmake (--programs), each with what it shows from the file that CMake writes from that
// table (--shows: "NAME<tab>WHAT IT SHOWS", a line a program). The page's own words are the table of
// --words, one set a language: the template's @LANGUAGE:key@ is a word of it (the English ones in the
// page as built, for a reader without scripts), and the whole table is inlined for the page's script,
// English with the programs' lines (each a line of text).
//
//   node build_page.mjs --template page.html --script page.js --style page.css --module module.js
//        --wasm module.wasm --xterm-script xterm.js --xterm-style xterm.css [--shows program_shows.txt]
//        --words page_words.json --programs a,b,c --out page.html
//
// Without --shows the programs are listed by name alone (a test's page of its own programs).
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';

function options(argv) {
  const found = {};
  for (let i = 2; i < argv.length; i += 2) {
    if (!argv[i].startsWith('--') || i + 1 >= argv.length) throw new Error(`build_page: bad argument ${argv[i]}`);
    found[argv[i].slice(2)] = argv[i + 1];
  }
  for (const name of ['template', 'script', 'style', 'module', 'wasm', 'xterm-script', 'xterm-style', 'words',
                      'programs', 'out']) {
    if (!(name in found)) throw new Error(`build_page: --${name} is not given`);
  }
  return found;
}

function escapeHtml(text) {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
}

// What each program shows, from the lines "NAME<tab>WHAT IT SHOWS" of the table's file.
function descriptions(shows, programs) {
  const lines = {};
  for (const row of shows.split('\n')) {
    const tab = row.indexOf('\t');
    if (tab > 0) lines[row.slice(0, tab)] = row.slice(tab + 1);
  }
  for (const program of programs) {
    if (!(program in lines)) throw new Error(`build_page: the table of programs says nothing of ${program}`);
  }
  return lines;
}

// Markdown's `code` as <code>, the rest as text.
function inlineMarkdown(text) {
  return text.split('`').map((part, i) => (i % 2 ? `<code>${escapeHtml(part)}</code>` : escapeHtml(part))).join('');
}

function programList(lines, programs) {
  return programs
    .map((program) => `      <li><button type="button" data-program="${program}" aria-pressed="false">${program}</button>` +
                      `${inlineMarkdown(lines[program] ?? '')}</li>`)
    .join('\n');
}

// A script's text as it may stand inside <script>: a source map comment would send the developer
// tools to fetch a file, and "</script" would end the element early.
function inlineScript(text) {
  return text.replace(/^\/\/# sourceMappingURL=.*$/gm, '').replace(/<\/script/gi, '<\\/script');
}

function hashOf(scriptText) {
  return `'sha256-${createHash('sha256').update(scriptText, 'utf8').digest('base64')}'`;
}

const given = options(process.argv);
const programs = given.programs.split(',');
const shows = 'shows' in given ? readFileSync(given.shows, 'utf8') : null;
const programLines = shows === null ? {} : descriptions(shows, programs);
const words = JSON.parse(readFileSync(given.words, 'utf8'));
words.en.programs = programLines;
const scripts = {
  XTERM_SCRIPT: inlineScript(readFileSync(given['xterm-script'], 'utf8')),
  MODULE_SCRIPT: inlineScript(readFileSync(given.module, 'utf8')),
  PAGE_SCRIPT: inlineScript(readFileSync(given.script, 'utf8')),
};
// Each script element of the template holds its placeholder alone on a line: its text is that.
const hashes = Object.values(scripts).map((text) => hashOf(`\n${text}\n`));
const policy = [
  "default-src 'none'",
  `script-src ${hashes.join(' ')} 'wasm-unsafe-eval'`,
  "style-src 'unsafe-inline'",
  "base-uri 'none'",
  "form-action 'none'",
].join('; ');
const pieces = {
  ...scripts,
  CONTENT_SECURITY_POLICY: policy,
  XTERM_STYLE: readFileSync(given['xterm-style'], 'utf8'),
  PAGE_STYLE: readFileSync(given.style, 'utf8'),
  PROGRAM_LIST: programList(programLines, programs),
  // As the text of a script element: "<" written so that no "</script" can end it.
  WORDS: JSON.stringify(words).replace(/</g, '\\u003c'),
  MODULE_CODE: readFileSync(given.wasm).toString('base64'),
};
// The page's words are its own markup, as the script puts them in (innerHTML).
const template = readFileSync(given.template, 'utf8').replace(/@([a-z]+):([A-Za-z]+)@/g, (whole, language, key) => {
  const word = words[language]?.[key];
  if (typeof word !== 'string') throw new Error(`build_page: no word ${key} in ${language}`);
  return word;
});
const page = template.replace(/@([A-Z_]+)@/g, (whole, name) => {
  if (!(name in pieces)) throw new Error(`build_page: the template names no piece ${name}`);
  return pieces[name];
});
writeFileSync(given.out, page);
