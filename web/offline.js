// Writes the page's service worker (sw.js): on its installation it keeps the page's files in the
// browser's cache, named by a hash of their contents, and then answers from there first, so the page
// starts without the network after its first visit; a new build is a new cache, and the old one goes.
//   node offline.js OUT.js FILE...
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');

const [out, ...files] = process.argv.slice(2);
const present = files.filter(f => fs.existsSync(f));
const hash = crypto.createHash('sha256');
for (const f of present)
    hash.update(path.basename(f)).update(fs.readFileSync(f));
const names = present.map(f => path.basename(f));
const worker = `// The page's service worker, written by offline.js.
'use strict';
const cacheName = 'blx-${hash.digest('hex').slice(0, 16)}';
const files = ${JSON.stringify(names)};
self.addEventListener('install', e => {
    e.waitUntil(caches.open(cacheName).then(c => c.addAll(files)).then(() => self.skipWaiting()));
});
self.addEventListener('activate', e => {
    e.waitUntil(caches.keys()
                    .then(keys => Promise.all(keys.filter(k => k.startsWith('blx-') && k != cacheName).map(k => caches.delete(k))))
                    .then(() => self.clients.claim()));
});
self.addEventListener('fetch', e => {
    const url = new URL(e.request.url);
    if (e.request.method != 'GET' || url.origin != location.origin)
        return;
    const name = url.pathname.endsWith('/') ? 'index.html' : url.pathname.split('/').pop();
    if (!files.includes(name))
        return;
    e.respondWith(caches.open(cacheName).then(c => c.match(name)).then(hit => hit || fetch(e.request)));
});
`;
fs.writeFileSync(out, worker);
