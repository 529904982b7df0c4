// The WebAssembly build of tovra-sim, run under Node, against the native build on the same
// inputs: one build of the logic, one result.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';

const nativeSim = process.env.TOVRA_NATIVE_SIM;
const wasmSim = process.env.TOVRA_WASM_SIM;
assert.ok(nativeSim && wasmSim, 'TOVRA_NATIVE_SIM and TOVRA_WASM_SIM name the two programs');

const scratch = mkdtempSync(path.join(tmpdir(), 'tovra-wasm-'));
after(() => rmSync(scratch, { recursive: true, force: true }));

const builds = {
  native: (args) => spawnSync(nativeSim, args, { cwd: scratch, encoding: 'utf8' }),
  wasm: (args) => spawnSync(process.execPath, [wasmSim, ...args], { cwd: scratch, encoding: 'utf8' }),
};

function runBoth(argsFor) {
  const results = {};
  for (const [name, run] of Object.entries(builds)) {
    results[name] = run(argsFor(name));
    assert.equal(results[name].error, undefined, `${name} could not be started`);
  }
  return results;
}

// The first line where two texts part, for a message that says where, not just that.
function firstDifference(expected, actual) {
  const left = expected.split('\n');
  const right = actual.split('\n');
  for (let i = 0; i < Math.max(left.length, right.length); ++i) {
    if (left[i] !== right[i]) {
      return `line ${i + 1}:\n  native ${left[i]}\n  wasm   ${right[i]}`;
    }
  }
  return 'no line differs';
}

function assertSameFile(name, nativeFolder, wasmFolder) {
  const expected = readFileSync(path.join(nativeFolder, name), 'utf8');
  const actual = readFileSync(path.join(wasmFolder, name), 'utf8');
  assert.ok(expected.length > 0, `${name} is empty`);
  if (expected !== actual) {
    assert.fail(`${name} differs between the builds at ${firstDifference(expected, actual)}`);
  }
}

test('the default tour gives byte-identical trace.csv and events.jsonl; no PNGs under Node', () => {
  const results = runBoth((name) => ['run', '--input', 'embedded:tour', '--out', name, '--quiet']);
  for (const [name, result] of Object.entries(results)) {
    assert.equal(result.status, 0, `${name}: ${result.stderr}`);
  }
  assert.deepEqual(readdirSync(path.join(scratch, 'wasm')).sort(), [
    'events.jsonl', 'map.svg', 'profile.svg', 'replay.glb', 'summary.json', 'trace.csv',
  ]);
  for (const name of ['trace.csv', 'events.jsonl']) {
    assertSameFile(name, path.join(scratch, 'native'), path.join(scratch, 'wasm'));
  }
});

test('a bad recording is reported the same way by both builds, and nothing is written', () => {
  const recording = path.join(scratch, 'bad-recording.json');
  writeFileSync(recording, '{ "duration": -1, "devices": { "head": { "poses": [ { "time": "x" } ] } } }');
  const results = runBoth((name) => ['run', '--input', recording, '--out', `bad-${name}`]);
  assert.notEqual(results.native.status, 0);
  assert.match(results.native.stderr, /bad-recording\.json/);
  assert.equal(results.wasm.status, results.native.status);
  assert.equal(results.wasm.stderr, results.native.stderr);
  assert.equal(results.wasm.stdout, results.native.stdout);
  assert.deepEqual(readdirSync(scratch).filter((entry) => entry.startsWith('bad-') && entry !== 'bad-recording.json'), []);
});
