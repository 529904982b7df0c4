// Starts Debian's Chromium headless through playwright-core (which downloads no browser of its
// own) and opens pages that record every console error and uncaught exception, so a test can
// say "no console error" and show what went wrong when there was one.

import { execFileSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';

// Slow, shared CI machines (2 cores, software WebGL) need room; tests wait for conditions, not
// for fixed times, so generous limits cost nothing when things go well.
export const kPageTimeout = 90_000;

export function chromiumPath() {
  if (process.env.TOVRA_CHROMIUM) {
    return process.env.TOVRA_CHROMIUM;
  }
  try {
    return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], {
      encoding: 'utf8',
    }).trim();
  } catch {
    throw new Error('no chromium on PATH (scripts/setup.sh installs it; TOVRA_CHROMIUM overrides)');
  }
}

export async function launchChromium() {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    timeout: kPageTimeout,
    // Software WebGL (SwiftShader) says so explicitly; the rest keeps Chromium from reaching
    // out to the network, which a closed machine refuses.
    args: [
      '--use-angle=swiftshader',
      '--enable-unsafe-swiftshader',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--disable-quic',
      '--no-first-run',
    ],
  });
}

// A page of the given size whose console errors and uncaught exceptions land in `problems`.
export async function openPage(browser, { width = 1280, height = 800 } = {}) {
  const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: 1 });
  const page = await context.newPage();
  page.setDefaultTimeout(kPageTimeout);
  const problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error') {
      problems.push(`console error: ${message.text()}`);
    }
  });
  page.on('pageerror', (error) => problems.push(`uncaught: ${error.message}`));
  return { page, problems };
}

// Where tests save their screenshots: TOVRA_TEST_OUTPUT (the build sets it), else a temporary
// folder.
export function outputFolder(name) {
  const folder = join(process.env.TOVRA_TEST_OUTPUT || join(tmpdir(), 'tovra-web-tests'), name);
  mkdirSync(folder, { recursive: true });
  return folder;
}
