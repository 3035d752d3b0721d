// What the web tests share: the builds they run (from the environment, relative to the project
// root by default), the local server and running a program to its end.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { inflateSync } from 'node:zlib';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

export const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const fromRoot = (path) => resolve(root, path);

export const webDir = fromRoot(process.env.TD_WEB_DIR || 'build/web');
export const nodeProgram = fromRoot(process.env.TD_WEB_NODE_PROGRAM || 'build/web-node/tumbledown.js');
export const nativeProgram = fromRoot(process.env.TD_NATIVE || 'build/release/tumbledown');
// emscripten 3.1.6 needs node without its built-in fetch; the wrapper sees to that.
export const nodeWrapper = fromRoot(process.env.TD_WEB_NODE || 'build/web-deps/bin/node');
const nodeModules = fromRoot(process.env.TD_WEB_NODE_MODULES || 'build/web-deps/node/node_modules');

export function playwright() {
  return createRequire(join(nodeModules, '/'))('playwright-core');
}

// Runs a program to its end: its exit code and both outputs.
export function run(program, args, { cwd = root, timeout = 120000 } = {}) {
  return new Promise((done, fail) => {
    const child = spawn(program, args, { cwd, stdio: ['ignore', 'pipe', 'pipe'], timeout });
    const out = [];
    const err = [];
    child.stdout.on('data', (chunk) => out.push(chunk));
    child.stderr.on('data', (chunk) => err.push(chunk));
    child.on('error', fail);
    child.on('close', (code, signal) => done({
      code, signal, stdout: Buffer.concat(out).toString(), stderr: Buffer.concat(err).toString(),
    }));
  });
}

// A fresh data folder for one run, removed by the returned function.
export function tempDataDir() {
  const path = mkdtempSync(join(tmpdir(), 'tumbledown-web-test-'));
  return { path, remove: () => rmSync(path, { recursive: true, force: true }) };
}

export async function nativeRun(args) {
  return run(nativeProgram, args);
}

export async function nodeRun(args) {
  return run(nodeWrapper, [nodeProgram, ...args]);
}

// Our own server on a free port, as `make serve-web` runs it.
export function serveWeb(folder) {
  return new Promise((done, fail) => {
    const child = spawn(process.execPath, [fromRoot('web/serve.mjs'), folder, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
    let first = '';
    child.on('error', fail);
    child.on('exit', (code) => fail(new Error(`the server stopped with code ${code}`)));
    child.stdout.on('data', function listen(chunk) {
      first += chunk;
      if (!first.includes('\n')) return;
      child.stdout.off('data', listen);
      done({ url: first.split('\n')[0].trim(), close: () => child.kill() });
    });
  });
}

// The pixels of an 8-bit RGB or RGBA PNG, as our renderers and Chromium write them: { width,
// height, channels, data } with the rows unfiltered.
export function decodePng(bytes) {
  const signature = '89504e470d0a1a0a';
  if (bytes.subarray(0, 8).toString('hex') !== signature) throw new Error('not a PNG');
  let header;
  const compressed = [];
  for (let at = 8; at < bytes.length;) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      header = { width: body.readUInt32BE(0), height: body.readUInt32BE(4), depth: body[8], colour: body[9], interlace: body[12] };
    } else if (type === 'IDAT') {
      compressed.push(body);
    }
    at += 12 + length;
  }
  const channels = { 2: 3, 6: 4 }[header?.colour];
  if (!channels || header.depth !== 8 || header.interlace !== 0) throw new Error(`unsupported PNG ${JSON.stringify(header)}`);
  const raw = inflateSync(Buffer.concat(compressed));
  const { width, height } = header;
  const stride = width * channels;
  const data = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = y * stride;
    for (let x = 0; x < stride; x++) {
      const left = x >= channels ? data[out + x - channels] : 0;
      const up = y > 0 ? data[out - stride + x] : 0;
      const corner = x >= channels && y > 0 ? data[out - stride + x - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = left;
      else if (filter === 2) predicted = up;
      else if (filter === 3) predicted = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - corner;
        const [pa, pb, pc] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - corner)];
        predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : corner;
      } else if (filter !== 0) throw new Error(`PNG filter ${filter}`);
      data[out + x] = (line[x] + predicted) & 0xff;
    }
  }
  return { width, height, channels, data };
}
