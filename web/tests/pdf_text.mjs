// pdf_text.mjs: the text of a PDF as a browser prints a page, each run of it with the colour it is drawn
// in, for the page's print test in the engines that print to a PDF (Chromium and Firefox: tab.pdf()).
// It reads what their PDF writers (Chromium's Skia, Firefox's cairo) write: objects, plain or in object
// streams, Flate-compressed streams, fonts with a ToUnicode map, and in the pages' contents the text
// operators and the fill colour (rg, g) with its saves and restores (q, Q). Anything else in a content
// stream is passed over.
import { constants, inflateSync } from 'node:zlib';

// Every object of the file by its number: {dict, stream} (stream as bytes, decompressed).
function objects(pdf) {
  const text = pdf.toString('latin1');
  const found = new Map();
  // Object by object from the start, so that no stream's bytes are read as the file's own.
  const head = /(\d+) 0 obj\b/g;
  for (let match = head.exec(text); match !== null; match = head.exec(text)) {
    const start = match.index + match[0].length;
    const ends = text.indexOf('endobj', start);
    const streamKeyword = /stream\r?\n/g;
    streamKeyword.lastIndex = start;
    const streamAt = streamKeyword.exec(text);
    if (streamAt === null || streamAt.index > ends) {
      found.set(Number(match[1]), {dict: text.slice(start, ends), stream: null});
      head.lastIndex = ends;
      continue;
    }
    const dict = text.slice(start, streamAt.index);
    const dataStart = streamAt.index + streamAt[0].length;
    const dataEnd = text.indexOf('endstream', dataStart);
    let stream = pdf.subarray(dataStart, dataEnd);
    if (/\/FlateDecode/.test(dict)) stream = inflateSync(stream, {finishFlush: constants.Z_SYNC_FLUSH});
    found.set(Number(match[1]), {dict, stream});
    head.lastIndex = text.indexOf('endobj', dataEnd);
  }
  // Objects kept in object streams: N pairs of number and offset, then the objects from First on.
  for (const {dict, stream} of [...found.values()]) {
    if (!/\/Type\s*\/ObjStm/.test(dict)) continue;
    const count = Number(dict.match(/\/N (\d+)/)[1]);
    const first = Number(dict.match(/\/First (\d+)/)[1]);
    const all = stream.toString('latin1');
    const pairs = all.slice(0, first).trim().split(/\s+/).map(Number);
    for (let i = 0; i < count; ++i) {
      const from = first + pairs[2 * i + 1];
      const to = i + 1 < count ? first + pairs[2 * i + 3] : all.length;
      found.set(pairs[2 * i], {dict: all.slice(from, to), stream: null});
    }
  }
  return found;
}

// A font's ToUnicode map: the length of its codes in bytes and {code: text}.
function unicodeMap(cmap) {
  const hex = (digits) => Number.parseInt(digits, 16);
  const text = (digits) => String.fromCodePoint(...(digits.match(/..../g) ?? []).map(hex));
  const map = new Map();
  const range = cmap.match(/begincodespacerange\s*<([0-9a-fA-F]+)>/);
  const bytes = range ? range[1].length / 2 : 1;
  for (const block of cmap.matchAll(/beginbfchar([\s\S]*?)endbfchar/g)) {
    for (const [, code, to] of block[1].matchAll(/<([0-9a-fA-F]+)>\s*<([0-9a-fA-F]+)>/g)) map.set(hex(code), text(to));
  }
  for (const block of cmap.matchAll(/beginbfrange([\s\S]*?)endbfrange/g)) {
    for (const [, low, high, to] of block[1].matchAll(/<([0-9a-fA-F]+)>\s*<([0-9a-fA-F]+)>\s*<([0-9a-fA-F]+)>/g)) {
      for (let code = hex(low); code <= hex(high); ++code) {
        map.set(code, String.fromCodePoint(hex(to) + code - hex(low)));
      }
    }
  }
  return {bytes, map};
}

// The bytes of a literal string's body, its escapes undone.
function literalBytes(body) {
  const bytes = [];
  for (let i = 0; i < body.length; ++i) {
    if (body[i] !== '\\') {
      bytes.push(body.charCodeAt(i));
      continue;
    }
    const next = body[++i];
    const octal = body.slice(i).match(/^[0-7]{1,3}/);
    if (octal) {
      bytes.push(Number.parseInt(octal[0], 8));
      i += octal[0].length - 1;
    } else {
      bytes.push({n: 10, r: 13, t: 9, b: 8, f: 12}[next] ?? next.charCodeAt(0));
    }
  }
  return bytes;
}

// The runs of text in the PDF, in the order drawn: {text, colour: [r, g, b] from 0 to 255, font: its
// name (DejaVuSansMono)}.
export function printedRuns(pdf) {
  const all = objects(pdf);
  const fonts = new Map();
  for (const {dict} of all.values()) {
    for (const [, name, number] of dict.matchAll(/\/([\w.+-]+)\s+(\d+) 0 R/g)) {
      const font = all.get(Number(number));
      const toUnicode = font?.dict.match(/\/ToUnicode (\d+) 0 R/);
      if (font && /\/Type\s*\/Font/.test(font.dict)) {
        fonts.set(name, {
          unicode: toUnicode ? unicodeMap(all.get(Number(toUnicode[1])).stream.toString('latin1')) : null,
          // Its name without the tag of a subset (ABCDEF+).
          base: font.dict.match(/\/BaseFont\s*\/(?:[A-Z]{6}\+)?([^\s/[\]<>()]+)/)?.[1] ?? name,
        });
      }
    }
  }
  const contents = new Set();
  for (const {dict} of all.values()) {
    if (!/\/Type\s*\/Page\b/.test(dict)) continue;
    for (const [, number] of (dict.match(/\/Contents\s*(\[[^\]]*\]|\d+ 0 R)/)?.[1] ?? '').matchAll(/(\d+) 0 R/g)) {
      contents.add(Number(number));
    }
  }
  const runs = [];
  const token = /\((?:\\[\s\S]|[^\\)])*\)|<[0-9a-fA-F\s]*>|\[|\]|\/[^\s/[\]()<>]+|[-+.\d]+|[A-Za-z'"*]+/g;
  for (const number of contents) {
    const stream = all.get(number).stream.toString('latin1');
    let colour = [0, 0, 0];
    const saved = [];
    let font = null;
    let operands = [];
    const decode = (string) => {
      const bytes = string.startsWith('(') ? literalBytes(string.slice(1, -1))
        : (string.slice(1, -1).replace(/\s+/g, '').match(/../g) ?? []).map((pair) => Number.parseInt(pair, 16));
      const map = fonts.get(font)?.unicode;
      if (!map) return String.fromCharCode(...bytes);
      let text = '';
      for (let i = 0; i + map.bytes <= bytes.length; i += map.bytes) {
        const code = bytes.slice(i, i + map.bytes).reduce((value, byte) => value * 256 + byte, 0);
        text += map.map.get(code) ?? String.fromCharCode(code);
      }
      return text;
    };
    for (const [word] of stream.matchAll(token)) {
      if (/^[A-Za-z'"*]+$/.test(word)) {
        const numbers = operands.filter((operand) => typeof operand === 'number');
        if (word === 'q') saved.push(colour);
        else if (word === 'Q') colour = saved.pop() ?? colour;
        else if (word === 'rg') colour = numbers.slice(-3).map((value) => Math.round(value * 255));
        else if (word === 'g') colour = Array(3).fill(Math.round(numbers.at(-1) * 255));
        else if (word === 'Tf') font = operands.find((operand) => typeof operand === 'string' && operand[0] === '/')?.slice(1);
        else if (word === 'Tj' || word === "'" || word === '"' || word === 'TJ') {
          const text = operands.filter((operand) => typeof operand === 'string' && /^[(<]/.test(operand)).map(decode).join('');
          runs.push({text, colour, font: fonts.get(font)?.base ?? font});
        }
        operands = [];
      } else if (/^[-+.\d]+$/.test(word)) {
        operands.push(Number(word));
      } else if (word !== '[' && word !== ']') {
        operands.push(word);
      }
    }
  }
  return runs;
}
