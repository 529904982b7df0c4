// The static server of `make web-serve`: the types browsers need for the live page, and nothing
// outside the served folder.

import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { startServer } from '../tools/serve.mjs';

let root;
let server;
let base;

before(async () => {
  root = mkdtempSync(join(tmpdir(), 'tovra-serve-'));
  mkdirSync(join(root, 'site'));
  for (const name of ['index.html', 'tovra-live.js', 'tovra-live.wasm', 'session.json']) {
    writeFileSync(join(root, 'site', name), name);
  }
  writeFileSync(join(root, 'secret.txt'), 'outside');
  server = await startServer(join(root, 'site'));
  base = `http://127.0.0.1:${server.address().port}`;
});

after(() => {
  server?.close();
  rmSync(root, { recursive: true, force: true });
});

test('serves the page and its module with the types browsers need', async () => {
  const cases = [
    ['/', 'text/html; charset=utf-8', 'index.html'],
    ['/tovra-live.js', 'text/javascript; charset=utf-8', 'tovra-live.js'],
    ['/tovra-live.wasm', 'application/wasm', 'tovra-live.wasm'],
    ['/session.json?x=1', 'application/json; charset=utf-8', 'session.json'],
  ];
  for (const [path, type, body] of cases) {
    const response = await fetch(base + path);
    assert.equal(response.status, 200, path);
    assert.equal(response.headers.get('content-type'), type, path);
    assert.equal(await response.text(), body, path);
  }
});

test('nothing outside the folder, however the path is written', async () => {
  for (const path of ['/../secret.txt', '/%2e%2e/secret.txt', '/..%2fsecret.txt', '/missing.html', '/%00']) {
    const response = await fetch(base + path);
    assert.equal(response.status, 404, path);
    assert.doesNotMatch(await response.text(), /outside/, path);
  }
});
