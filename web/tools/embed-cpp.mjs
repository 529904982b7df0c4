// Writes a C++ header that carries a text file (a bundled page) as a string constant, so the
// simulator's binary holds its pages and needs no files beside it at run time.
//
//   node embed-cpp.mjs INPUT OUTPUT.h NAME   ->   sim::embedded::NAME (a std::string_view)

import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { writeFileAtomically } from './build-page.mjs';

// Short literals keep compilers and editors comfortable; adjacent literals are joined.
const kPieceLength = 2000;

// Escapes one character for a C++ string literal.
function cppCharacter(character) {
  const code = character.codePointAt(0);
  if (character === '\\' || character === '"') {
    return `\\${character}`;
  }
  if (character === '\n') {
    return '\\n';
  }
  if (code >= 0x20 && code < 0x7f && character !== '?') {
    return character;
  }
  // Octal escapes take at most three digits, so a digit after one cannot join it (and "?" is
  // escaped so that no trigraph forms).
  let escaped = '';
  for (const byte of Buffer.from(character, 'utf8')) {
    escaped += `\\${byte.toString(8).padStart(3, '0')}`;
  }
  return escaped;
}

export function embed(text, name) {
  // By code point, so that no character is split between two literals.
  const pieces = [];
  let piece = '';
  for (const character of text) {
    piece += cppCharacter(character);
    if (piece.length >= kPieceLength) {
      pieces.push(`"${piece}"`);
      piece = '';
    }
  }
  if (piece || pieces.length === 0) {
    pieces.push(`"${piece}"`);
  }
  return [
    '// Generated at build time by web/tools/embed-cpp.mjs. Do not edit.',
    '#pragma once',
    '#include <string_view>',
    '',
    'namespace sim::embedded {',
    '',
    `inline constexpr char k${name}Text[] =`,
    `    ${pieces.join('\n    ')};`,
    `inline constexpr std::string_view ${name}{k${name}Text, sizeof(k${name}Text) - 1};`,
    '',
    '}  // namespace sim::embedded',
    '',
  ].join('\n');
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [input, output, name] = process.argv.slice(2);
  if (!input || !output || !/^[A-Z][A-Za-z0-9]*$/.test(name ?? '')) {
    console.error('usage: node embed-cpp.mjs INPUT OUTPUT.h Name');
    process.exit(2);
  }
  writeFileAtomically(output, embed(readFileSync(input, 'utf8'), name));
}
