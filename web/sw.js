// The page's service worker: keeps every file the page needs from the first visit on, so the
// game starts and plays when the site cannot be reached. The build puts in the two values
// below (web/stamp-page.cmake).
'use strict';

// A key derived from every file of this build, and those files' addresses with their SHA-256
// digests. The program's files carry their build in the address (tessark.js?v=...), so the
// kept copy of one is always the right one for a page that asks for it.
const VERSION = '@TESSARK_VERSION_KEY@';
const FILES = {@TESSARK_PAGE_FILES@};
// Each copy of the game on a site keeps its own sets.
const KEPT_PREFIX = 'tessark ' + self.registration.scope + ' ';
const KEPT = KEPT_PREFIX + VERSION;

// One file of this build, only as the build made it: a site updated file by file may still
// hold another build's copy, and then the fetch fails.
function fetchOwn(file, cacheMode) {
  return fetch(new Request(file, { cache: cacheMode, integrity: FILES[file] }))
    .then((response) => {
      if (!response.ok) {
        throw new TypeError(file + ': ' + response.status);
      }
      return response;
    });
}

// A file of one build (?v=) never changes, so the copy the browser fetched for the page during
// this very visit serves as it is, rather than being fetched again while the game starts; the
// site's copy if that one is missing or not the build's own. Other files are revalidated.
function fetchForSet(file) {
  if (!new URL(file, self.location).searchParams.has('v')) {
    return fetchOwn(file, 'no-cache');
  }
  return fetchOwn(file, 'force-cache').catch(() => fetchOwn(file, 'no-cache'));
}

// All or nothing: the set is kept only once every file is there as the build made it.
// Otherwise the install fails, the worker before it and its set stay, and the browser tries
// again at a later visit.
function keepAll() {
  const files = Object.keys(FILES);
  return Promise.all(files.map(fetchForSet))
    .then((responses) => caches.open(KEPT).then((cache) =>
      Promise.all(responses.map((response, i) => cache.put(files[i], response)))))
    .catch((error) => caches.delete(KEPT).then(() => { throw error; }));
}

self.addEventListener('install', function (event) {
  event.waitUntil(keepAll().then(() => self.skipWaiting()));
});

// The new set replaces the old one at once.
self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names
      .filter((name) => name.startsWith(KEPT_PREFIX) && name !== KEPT)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

function kept(request) {
  return caches.open(KEPT).then((cache) => cache.match(request));
}

// The site's answer, revalidated, while the site gives one; else the kept copy of keptAs.
function fromSite(request, keptAs) {
  return fetch(new Request(request, { cache: 'no-cache' }))
    .catch(() => kept(keptAs).then((response) => response || Response.error()));
}

self.addEventListener('fetch', function (event) {
  const request = event.request;
  if (request.method !== 'GET') {
    return;
  }
  if (request.mode === 'navigate') {
    // The page from the site whenever it answers, so that a new build is what the next load
    // gets; the kept page (whatever its address asks of the game) when it does not.
    event.respondWith(fromSite(request, './'));
    return;
  }
  const url = new URL(request.url);
  if (url.searchParams.has('v')) {
    // A file of one build never changes: the kept copy, if it is of that build.
    event.respondWith(kept(request).then((response) => response || fetch(request)));
  } else if (Object.keys(FILES).some((file) => new URL(file, self.location).href === url.href)) {
    event.respondWith(fromSite(request, request));
  }
});
