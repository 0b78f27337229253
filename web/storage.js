// Runs inside the program's JavaScript, before start-up: keeps the game's files (settings,
// records, a game in progress) in the browser.
//
// SDL's preference folder lives in memory. Its files are kept in an IndexedDB database of the
// game's own, named after the page's folder so that two copies of the game on one site keep
// apart, and nothing of anyone else's is touched. The database holds the changes the game made,
// one record each, in order: a whole file put, lines appended, a file withdrawn (removed only
// if it still holds the text its tab wrote or read), or a whole settings file with the keys
// that its tab changed. (Earlier versions removed files unconditionally; their records still
// replay.) Before main runs they are replayed into
// the folder (then folded into one record per file); every later change of the game
// (PlatformWeb.cpp) becomes a new record, added in a transaction of its own that is committed
// at once and needs no answer from the database first, so nothing waits to be flushed when the
// page is hidden or closed.
//
// Several tabs: a record says only what its own tab did, so one tab's save never puts back
// what another saved later, nor removes a file that another wrote since. Appended lines are all
// kept. A tab's settings file goes over the
// stored one: the lines that differ from the state the game read (or last saved) replace the
// stored ones, the stored file keeps its other lines, and of two best times the better stays.
//
// Without storage (missing, refused, failing, or no answer within a few seconds) the game
// starts from what it has and plays; the page says once that nothing is kept beyond the visit.
(function () {
  'use strict';

  // Where SDL_GetPrefPath("olvendor", "tessark") points in the browser.
  const FOLDER = '/libsdl/olvendor/tessark/';
  const RECORDS = 'changes';
  const WAIT_MS = 3000;
  // Files of "key value..." lines that tabs merge line by line.
  const MERGED_FILES = new Set(['settings.ini']);
  const BEST_TIME_KEY = /^best\d$/;
  // Where earlier versions of the page mirrored the whole of SDL's folder (Emscripten's IDBFS).
  const OLD_DATABASE = '/libsdl';
  const OLD_FILES = 'FILE_DATA';

  let database = null; // while the game's changes can be kept
  const lastRead = new Map(); // merged file name -> the game's state as it read or saved it
  const encoder = new TextEncoder();
  const decoder = new TextDecoder();

  function tell(text, detail) {
    console.warn('Tessark: ' + text + (detail ? ' (' + detail + ')' : ''));
    const notice = document.getElementById('storage-notice');
    if (notice) {
      notice.textContent = text;
      notice.hidden = false;
    }
  }

  // --- the settings file's lines -----------------------------------------------------------

  function linesByKey(text) {
    const lines = new Map();
    for (const line of text.split('\n')) {
      const key = line.split(' ')[0];
      if (key) {
        lines.set(key, line);
      }
    }
    return lines;
  }

  // The keys whose lines differ between two versions of a file.
  function changedKeys(before, after) {
    const old = linesByKey(before);
    return [...linesByKey(after)].filter(([key, line]) => old.get(key) !== line)
      .map(([key]) => key);
  }

  // The better of two best times: the shorter one, where 0 (or nothing) means none.
  function betterTime(storedLine, newLine) {
    const stored = parseInt(storedLine.split(' ')[1], 10);
    const newer = parseInt(newLine.split(' ')[1], 10);
    return stored > 0 && !(newer > 0 && newer < stored) ? storedLine : newLine;
  }

  // A tab's whole file laid over the stored one: its changed lines replace the stored ones,
  // the stored file keeps the rest, and a best time goes in only where it is better.
  function mergeLines(stored, saved, changed) {
    const lines = linesByKey(stored);
    for (const [key, line] of linesByKey(saved)) {
      const old = lines.get(key);
      if (old === undefined) {
        lines.set(key, line);
      } else if (BEST_TIME_KEY.test(key)) {
        lines.set(key, betterTime(old, line));
      } else if (changed.includes(key)) {
        lines.set(key, line);
      }
    }
    return [...lines.values()].join('\n') + '\n';
  }

  // --- replaying the records ---------------------------------------------------------------

  function sameBytes(first, second) {
    return first.length === second.length && first.every((byte, i) => byte === second[i]);
  }

  function concatenated(first, second) {
    const both = new Uint8Array(first.length + second.length);
    both.set(first);
    both.set(second, first.length);
    return both;
  }

  // Records outlive the build that wrote them: their fields are quoted, so that a minifying
  // build keeps the names.
  function newRecord(name, kind, bytes, changed) {
    return { 'name': name, 'kind': kind, 'bytes': bytes, 'changed': changed || [] };
  }

  // Fields read one by one: the program's JavaScript optimiser drops a destructuring of quoted
  // names.
  function replay(files, record) {
    const name = record['name'];
    const kind = record['kind'];
    const bytes = record['bytes'];
    const changed = record['changed'];
    const before = files.get(name) || new Uint8Array(0);
    if (kind === 'replace') {
      files.set(name, bytes);
    } else if (kind === 'append') {
      files.set(name, concatenated(before, bytes));
    } else if (kind === 'lines') {
      const merged = mergeLines(decoder.decode(before), decoder.decode(bytes), changed);
      files.set(name, encoder.encode(merged));
    } else if (kind === 'withdraw') {
      if (files.has(name) && sameBytes(before, bytes)) {
        files.delete(name);
      }
    } else if (kind === 'remove') {
      files.delete(name);
    }
  }

  // All records, replayed, and in the same transaction replaced by one per file; a fold that
  // fails (a full disk) leaves the records as they were.
  function readFiles(db, files) {
    return new Promise(function (resolve, reject) {
      const transaction = db.transaction(RECORDS, 'readwrite');
      const records = transaction.objectStore(RECORDS);
      let read = false;
      const all = records.getAll();
      all.onsuccess = function () {
        all.result.forEach((record) => replay(files, record));
        read = true;
        if (all.result.length !== files.size) {
          records.clear();
          files.forEach((bytes, name) => records.add(newRecord(name, 'replace', bytes)));
        }
      };
      transaction.oncomplete = () => resolve(files);
      transaction.onabort = () => (read ? resolve(files) : reject(transaction.error));
    });
  }

  // The files that earlier versions of the page kept, read without changing anything there.
  function oldFiles() {
    return new Promise(function (resolve) {
      const files = new Map();
      const request = indexedDB.open(OLD_DATABASE);
      request.onupgradeneeded = () => request.transaction.abort(); // there is none: create none
      request.onerror = () => resolve(files);
      request.onsuccess = function () {
        const db = request.result;
        if (!db.objectStoreNames.contains(OLD_FILES)) {
          db.close();
          resolve(files);
          return;
        }
        const range = IDBKeyRange.bound(FOLDER, FOLDER + '\uffff');
        const entries = db.transaction(OLD_FILES).objectStore(OLD_FILES).openCursor(range);
        entries.onsuccess = function () {
          const cursor = entries.result;
          if (!cursor) {
            db.close();
            resolve(files);
            return;
          }
          const contents = cursor.value && cursor.value['contents'];
          if (contents) {
            files.set(cursor.key.slice(FOLDER.length), new Uint8Array(contents));
          }
          cursor.continue();
        };
        entries.onerror = function () {
          db.close();
          resolve(files);
        };
      };
    });
  }

  function openDatabase() {
    return new Promise(function (resolve, reject) {
      const folder = window.location.pathname.replace(/[^/]*$/, '');
      const request = indexedDB.open('Tessark ' + folder, 1);
      let created = false;
      request.onupgradeneeded = function () {
        request.result.createObjectStore(RECORDS, { 'autoIncrement': true });
        created = true;
      };
      request.onsuccess = () => resolve({ db: request.result, created: created });
      request.onerror = () => reject(request.error);
    });
  }

  async function load() {
    const { db, created } = await openDatabase();
    try {
      return { db: db, files: await readFiles(db, created ? await oldFiles() : new Map()) };
    } catch (error) {
      db.close();
      throw error;
    }
  }

  function fillFolder(files) {
    files.forEach(function (bytes, name) {
      FS.mkdirTree((FOLDER + name).replace(/[^/]*$/, ''));
      FS.writeFile(FOLDER + name, bytes);
    });
  }

  Module['preRun'] = [].concat(Module['preRun'] || [], function () {
    addRunDependency('tessark-storage');
    let started = false;
    function start(files) {
      if (!started) {
        started = true;
        clearTimeout(timer);
        fillFolder(files);
        removeRunDependency('tessark-storage');
      }
    }
    function startWithout(detail) {
      if (!started) {
        tell('This browser does not let Tessark keep anything: your settings and best times ' +
          'last only until you close the page.', detail);
        start(new Map());
      }
    }
    const timer = setTimeout(() => startWithout('no answer from IndexedDB'), WAIT_MS);
    let loading;
    try {
      loading = window.indexedDB ? load() : Promise.reject(new Error('no IndexedDB'));
    } catch (error) {
      loading = Promise.reject(error);
    }
    loading.then(function (loaded) {
      if (started) {
        loaded.db.close(); // too late: the game runs on without it
        return;
      }
      database = loaded.db;
      start(loaded.files);
    }, (error) => startWithout(String(error)));
  });

  // --- keeping the game's changes ----------------------------------------------------------

  function keep(record) {
    if (!database) {
      return;
    }
    const refused = function (detail) {
      if (database) {
        database = null;
        tell('This browser stopped keeping Tessark\'s settings and best times: what you change ' +
          'from now on lasts only until you close the page.', detail);
      }
    };
    try {
      const transaction = database.transaction(RECORDS, 'readwrite', { 'durability': 'strict' });
      transaction.objectStore(RECORDS).add(record);
      transaction.onabort = () => refused(String(transaction.error || 'aborted'));
      if (transaction.commit) {
        transaction.commit();
      }
    } catch (error) {
      refused(String(error));
    }
  }

  // Called by PlatformWeb.cpp for each file of the preference folder that the game read or
  // changed.
  Module['tessarkStoredFile'] = function (path, kind, bytes) {
    if (!path.startsWith(FOLDER)) {
      console.warn('Tessark: not a file of the preference folder: ' + path);
      return;
    }
    const name = path.slice(FOLDER.length);
    if (kind === 'loaded') {
      lastRead.set(name, decoder.decode(bytes));
    } else if (kind === 'replace' && MERGED_FILES.has(name)) {
      const text = decoder.decode(bytes);
      const changed = changedKeys(lastRead.get(name) || '', text);
      lastRead.set(name, text);
      keep(newRecord(name, 'lines', bytes, changed));
    } else {
      keep(newRecord(name, kind, bytes));
    }
  };
})();
