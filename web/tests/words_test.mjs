// The page's own words in the reader's language: Russian where the browser's first language is Russian,
// English otherwise, the document's language following it and the screen Russian always; both languages'
// tables of words hold the same words.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';

import { engineLacks } from './browser.mjs';
import { expected, heapsort, pageFile, pageUrl, press, waitForScreen, waitForStatus, withPage }
  from './page_support.mjs';

// The table of words as the page holds it.
const pageWords = JSON.parse(/<script type="application\/json" id="page-words">(.*?)<\/script>/s
  .exec(readFileSync(pageFile, 'utf8'))[1]);

// Every word of `table` by its path ("programs.heapsort"), with the {names} it fills in, or null for one
// that is empty.
function wordsOf(table, prefix = '') {
  return Object.entries(table).flatMap(([key, value]) => (typeof value === 'string'
    ? [[`${prefix}${key}`,
      value.trim() === '' ? null : [...value.matchAll(/\{(\w+)\}/g)].map((found) => found[1]).sort()]]
    : wordsOf(value, `${prefix}${key}.`)));
}

test("both languages have every word of the page, each filling in the same names", () => {
  const [english, russian] = [wordsOf(pageWords.en), wordsOf(pageWords.ru)].map((words) => new Map(words));
  for (const [one, other, name] of [[english, russian, 'Russian'], [russian, english, 'English']]) {
    for (const [key, names] of one) {
      assert.ok(other.has(key), `${name} has no word ${key}`);
      assert.notEqual(other.get(key), null, `${name}'s word ${key} is empty`);
      assert.deepEqual(other.get(key), names, `the names ${key} fills in`);
    }
  }
  const programs = expected.programs.map((program) => program.name).sort();
  assert.deepEqual(Object.keys(pageWords.ru.programs).sort(), programs, "the programs with a Russian line");
});

// The terms of a Russian course on algorithms, as the programs' own screens spell those they show.
test("the Russian lines on the programs name their algorithms as a Russian course does", () => {
  const terms = {
    hashprobe: ['хэш-таблиц', 'квадратичных проб'],
    listmerge: ['сортировка слиянием'],
    sortsearch: ['быстрая сортировка', 'двоичный поиск'],
    selectsort: ['сортировка выбором'],
    shakersort: ['шейкерная сортировка'],
    shellsort: ['сортировка Шелла'],
    heapsort: ['пирамидальная сортировка'],
  };
  for (const [program, wanted] of Object.entries(terms)) {
    for (const term of wanted) assert.ok(pageWords.ru.programs[program].includes(term), `${program}: ${term}`);
  }
});

// Makes the tab's next documents see `languages` as the browser's (navigator.languages).
async function emulateLanguages(tab, languages) {
  await tab.evaluateOnNewDocument((given) => {
    Object.defineProperty(Navigator.prototype, 'languages', {get: () => given});
    Object.defineProperty(Navigator.prototype, 'language', {get: () => given[0]});
  }, languages);
}

const readers = [
  {languages: ['ru-RU', 'ru', 'en-US'], lang: 'ru', title: 'Алгоритмы на экране',
   copy: 'Копировать экран',
   status: 'код завершения 0', heapsortLine: /пирамидальная сортировка/,
   noSuch: /^Программы «nosuch» нет: выберите одну из этих: hashprobe, /},
  {languages: ['en-GB', 'ru'], lang: 'en', title: 'Algorithm screens', copy: 'Copy screen', status: 'exit status 0',
   heapsortLine: /heap sort/, noSuch: /^There is no program called "nosuch": choose one of hashprobe, /},
];
for (const reader of readers) {
  test(`a reader whose first language is ${reader.languages[0]} reads the page in ${reader.lang}`, {
    skip: engineLacks('newDocumentScript'),
  }, async () => {
    await withPage(pageUrl, async (tab) => {
      await emulateLanguages(tab, reader.languages);
      await tab.goto(`${pageUrl}?program=nosuch`);
      const page = () => tab.evaluate(() => ({
        lang: document.documentElement.lang,
        title: document.title,
        copy: document.getElementById('copy-screen').textContent,
        screen: document.getElementById('terminal').lang,
        heapsortLine: document.querySelector('button[data-program="heapsort"]').parentElement.textContent,
        status: document.getElementById('status').textContent,
      }));
      const shown = await page();
      assert.deepEqual({lang: shown.lang, title: shown.title, copy: shown.copy, screen: shown.screen},
                       {lang: reader.lang, title: reader.title, copy: reader.copy, screen: 'ru'}, 'the page');
      assert.match(shown.heapsortLine, reader.heapsortLine, "heapsort's line");
      assert.match(shown.status, reader.noSuch, 'a wrong name in the address');
      await tab.click('button[data-program="heapsort"]');
      await waitForScreen(tab, heapsort.screen, heapsort.cursor);
      assert.equal((await page()).title, `heapsort · ${reader.title}`, 'the title while heapsort runs');
      await press(tab, 'Enter');
      assert.equal((await waitForStatus(tab)).status, reader.status, 'the end');
    });
  });
}
