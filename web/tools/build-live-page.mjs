// Makes the live WebXR page's folder of static files: index.html (the page, its script and
// stylesheet inlined) beside the WebAssembly module it loads (tovra-live.js, tovra-live.wasm).
//
// As a command (`make web` runs it):  node build-live-page.mjs MODULE_FOLDER OUTPUT_FOLDER
// MODULE_FOLDER is where the web preset built the module (build/web/sim).

import { copyFileSync, existsSync, mkdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { buildPage, writeFileAtomically } from './build-page.mjs';

const kSources = join(dirname(fileURLToPath(import.meta.url)), '..', 'src', 'live');
const kModuleFiles = ['tovra-live.js', 'tovra-live.wasm'];

export async function buildLivePage(moduleFolder, outputFolder) {
  for (const name of kModuleFiles) {
    if (!existsSync(join(moduleFolder, name))) {
      throw new Error(`${join(moduleFolder, name)} is missing: build the web preset first (make web)`);
    }
  }
  mkdirSync(outputFolder, { recursive: true });
  const page = await buildPage({ entry: join(kSources, 'main.js'), template: join(kSources, 'live.html') });
  writeFileAtomically(join(outputFolder, 'index.html'), page);
  for (const name of kModuleFiles) {
    copyFileSync(join(moduleFolder, name), join(outputFolder, name));
  }
  return outputFolder;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [moduleFolder, outputFolder] = process.argv.slice(2);
  if (!moduleFolder || !outputFolder) {
    console.error('usage: node build-live-page.mjs MODULE_FOLDER OUTPUT_FOLDER');
    process.exit(2);
  }
  try {
    await buildLivePage(moduleFolder, outputFolder);
    console.log(`build-live-page: ${outputFolder}`);
  } catch (failure) {
    console.error(`build-live-page: ${failure.message}`);
    process.exit(1);
  }
}
