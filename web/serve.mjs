// Serves the packed browser build on 127.0.0.1, sending each file's gzip copy when the browser
// takes gzip. Usage: node web/serve.mjs [folder] [port]; port 0 picks a free one. Prints the
// address on its first line.
import { createServer } from 'node:http';
import { createReadStream, statSync } from 'node:fs';
import { extname, join, normalize, resolve, sep } from 'node:path';

const folder = resolve(process.argv[2] || 'build/web');
const port = Number(process.argv[3] ?? process.env.PORT ?? 8080);

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.json': 'application/json',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};

function fileOf(url) {
  const path = decodeURIComponent(new URL(url, 'http://localhost').pathname);
  const file = normalize(join(folder, path === '/' ? 'index.html' : path));
  // Nothing outside the folder, whatever the address says.
  return file.startsWith(folder + sep) ? file : null;
}

function isFile(file) {
  try {
    return statSync(file).isFile();
  } catch {
    return false;
  }
}

const server = createServer((request, response) => {
  const file = request.method === 'GET' || request.method === 'HEAD' ? fileOf(request.url) : null;
  if (!file || !isFile(file)) {
    response.writeHead(file ? 404 : 400, { 'Content-Type': 'text/plain' });
    response.end(file ? 'Not found\n' : 'Bad request\n');
    return;
  }
  const headers = { 'Content-Type': types[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache',
                    Vary: 'Accept-Encoding' };
  let body = file;
  if (/\bgzip\b/.test(request.headers['accept-encoding'] || '') && isFile(file + '.gz')) {
    body = file + '.gz';
    headers['Content-Encoding'] = 'gzip';
  }
  headers['Content-Length'] = statSync(body).size;
  response.writeHead(200, headers);
  if (request.method === 'HEAD') response.end();
  else createReadStream(body).pipe(response);
});

server.listen(port, '127.0.0.1', () => {
  console.log(`http://127.0.0.1:${server.address().port}/`);
});
