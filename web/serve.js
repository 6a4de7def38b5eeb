// A small static server for the browser build, on this machine only.
//   node web/serve.js FOLDER [PORT]   (PORT 0: any free port; the address is printed)
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8', '.wasm': 'application/wasm', '.gz': 'application/octet-stream',
  '.png': 'image/png', '.json': 'application/json',
};

function serve(root, req, res) {
  let rel;
  try {
    rel = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
  } catch (e) {
    res.writeHead(400).end();
    return;
  }
  if (rel.endsWith('/')) rel += 'index.html';
  const file = path.join(root, path.normalize(rel));
  // Nothing outside the folder, whatever the address says.
  if (file !== root && !file.startsWith(root + path.sep)) {
    res.writeHead(403).end();
    return;
  }
  fs.stat(file, (err, st) => {
    if (err || !st.isFile()) {
      res.writeHead(404, {'Content-Type': 'text/plain'}).end('not found\n');
      return;
    }
    res.writeHead(200, {
      'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Content-Length': st.size,
      'Cache-Control': 'no-cache',
    });
    if (req.method === 'HEAD') res.end();
    else fs.createReadStream(file).pipe(res);
  });
}

// Serves `folder` on 127.0.0.1:`port`; resolves with the listening server.
function start(folder, port) {
  const root = path.resolve(folder);
  const server = http.createServer((req, res) => serve(root, req, res));
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}
module.exports = {start};

if (require.main === module) {
  start(process.argv[2] || '.', Number(process.argv[3] || 8080)).then((server) => {
    console.log(`serving ${path.resolve(process.argv[2] || '.')} at http://127.0.0.1:${server.address().port}/`);
  }, (e) => {
    console.error(`cannot serve: ${e.message}`);
    process.exit(1);
  });
}
