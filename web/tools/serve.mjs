// Serves a folder of static files (the live page, `make web-serve`) with the types browsers
// need: text/html, text/javascript, application/wasm (streamed compilation), application/json.
// Only files inside the folder are served; anything else is a 404.
//
//   node serve.mjs FOLDER [--port 8080] [--host 127.0.0.1] [--cert cert.pem --key key.pem]
//
// WebXR needs a secure context: http is enough on localhost; a headset on the same network
// needs https, with a certificate the user makes (README: "On a headset").

import { createReadStream, readFileSync, statSync } from 'node:fs';
import { createServer as createHttpServer } from 'node:http';
import { createServer as createHttpsServer } from 'node:https';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.json': 'application/json; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.png': 'image/png',
  '.glb': 'model/gltf-binary',
};

// The file a request path names inside `root`, or null when it names something outside it.
export function fileFor(root, url) {
  let path;
  try {
    path = decodeURIComponent(new URL(url, 'http://localhost').pathname);
  } catch {
    return null;
  }
  if (path.includes('\0')) {
    return null;
  }
  const file = resolve(root, normalize(`.${sep}${path}`));
  if (file !== root && !file.startsWith(root + sep)) {
    return null;
  }
  try {
    const stats = statSync(file);
    if (stats.isDirectory()) {
      return fileFor(root, `${path.replace(/\/?$/, '/')}index.html`);
    }
    return stats.isFile() ? file : null;
  } catch {
    return null;
  }
}

export function startServer(folder, { port = 0, host = '127.0.0.1', cert, key } = {}) {
  const root = resolve(folder);
  const handler = (request, response) => {
    const file = request.method === 'GET' || request.method === 'HEAD' ? fileFor(root, request.url) : null;
    if (!file) {
      response.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' });
      response.end('not found\n');
      return;
    }
    response.writeHead(200, {
      'Content-Type': kTypes[extname(file)] ?? 'application/octet-stream',
      'Cache-Control': 'no-cache',
    });
    if (request.method === 'HEAD') {
      response.end();
      return;
    }
    createReadStream(file).pipe(response);
  };
  const server = cert ? createHttpsServer({ cert: readFileSync(cert), key: readFileSync(key) }, handler)
    : createHttpServer(handler);
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => done(server));
  });
}

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at > 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const folder = process.argv[2];
  const cert = option('--cert');
  const key = option('--key');
  if (!folder || folder.startsWith('--') || Boolean(cert) !== Boolean(key)) {
    console.error('usage: node serve.mjs FOLDER [--port N] [--host ADDRESS] [--cert FILE --key FILE]');
    process.exit(2);
  }
  const server = await startServer(folder, { port: Number(option('--port', 8080)), host: option('--host', '127.0.0.1'), cert, key });
  const { address, port } = server.address();
  const shown = address.includes(':') ? `[${address}]` : address;
  console.log(`serving ${resolve(folder)} on ${cert ? 'https' : 'http'}://${shown}:${port}/ (Ctrl-C stops)`);
  if (!cert && !['127.0.0.1', '::1'].includes(address)) {
    console.log('note: over plain http only localhost is a secure context; a headset elsewhere on the ' +
      'network gets no WebXR unless served over https (--cert, --key)');
  }
}
