// Bundles a page into one self-contained HTML file: the entry module and everything it imports
// (three.js included) as one classic script, and the page's stylesheet, both inlined into the
// page's template. Classic rather than module script so the page also runs from a file:// URL.
//
// As a command (the build runs it):  node build-page.mjs ENTRY.js TEMPLATE.html OUTPUT.html
// The template holds `<!-- tovra:style -->` and `<!-- tovra:script -->` where the stylesheet
// (TEMPLATE's .css sibling, when there is one) and the bundle go.

import { existsSync, mkdirSync, readFileSync, renameSync, writeFileSync } from 'node:fs';
import { dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import * as esbuild from 'esbuild';

export async function buildPage({ entry, template, minify = true }) {
  const result = await esbuild.build({
    entryPoints: [entry],
    bundle: true,
    format: 'iife',
    target: 'es2020',
    minify,
    write: false,
    legalComments: 'none',
    logLevel: 'silent',
  });
  // A script element ends at the first "</script", wherever it stands in the text.
  const script = result.outputFiles[0].text.replaceAll('</script', '<\\/script');
  const stylesheet = template.replace(/\.html$/, '.css');
  const style = existsSync(stylesheet) ? readFileSync(stylesheet, 'utf8') : '';
  const page = readFileSync(template, 'utf8');
  for (const marker of ['<!-- tovra:style -->', '<!-- tovra:script -->']) {
    if (!page.includes(marker)) {
      throw new Error(`${template}: the template has no ${marker}`);
    }
  }
  // Functions as replacements, so that "$&" and the like in the bundle stay as they are.
  return page
    .replace('<!-- tovra:style -->', () => `<style>\n${style}</style>`)
    .replace('<!-- tovra:script -->', () => `<script>${script}</script>`);
}

export function writeFileAtomically(path, text) {
  mkdirSync(dirname(path), { recursive: true });
  const temporary = `${path}.partial`;
  writeFileSync(temporary, text);
  renameSync(temporary, path);
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [entry, template, output] = process.argv.slice(2);
  if (!entry || !template || !output) {
    console.error('usage: node build-page.mjs ENTRY.js TEMPLATE.html OUTPUT.html');
    process.exit(2);
  }
  try {
    writeFileAtomically(output, await buildPage({ entry, template }));
  } catch (failure) {
    console.error(`build-page: ${failure.message}`);
    process.exit(1);
  }
}
