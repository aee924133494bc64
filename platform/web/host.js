// The page side of the game. Starts it with the page's URL parameters as its
// options (?autoplay&seed=1 is --autoplay --seed 1), keeps its settings store
// on IndexedDB, turns the page being hidden and shown into the app leaving and
// returning with its sound suspended, starts the sound at the first input a
// browser allows it on, and carries host messages both ways:
//   gameHost.toGame(json)        a message into the game (the native receiver),
//                                refused with a log line when over 64 KiB or
//                                when 64 wait already
//   gameHost.setReceiver({message(json), screen(name), event(category, action, label), frame(n)})
//                                every message out of the game; analytics; the
//                                end of each frame of game time (n frames so far)
//   gameHost.exitStatus          null while the game runs, then its exit status
//                                (the page then shows "tap to play again")
//   gameHost.lines               what the game wrote on its log (the last 10000 lines)
//   gameHost.dump(), gameHost.setting(key)
//                                the scene stack and a stored setting, as JSON text
'use strict';
(function () {
  const kMaxLines = 10000;
  const kMaxKeyBytes = 256;  // a stored setting's name, for gameHost.setting
  // The runtime copies the options onto the game's stack: a query longer than
  // any the game takes is refused whole.
  const kMaxQueryChars = 4096;
  let args = [];
  for (const [key, value] of new URLSearchParams(location.search)) {
    args.push('--' + key);
    if (value !== '') args.push(value);
  }
  const refusedQuery = location.search.length > kMaxQueryChars;
  if (refusedQuery) args = [];
  const lines = [];
  function note(text, toConsole) {
    lines.push(text);
    if (lines.length > kMaxLines) lines.splice(0, lines.length - kMaxLines);
    toConsole(text);
  }
  let receiver = {};
  // A video request the page's video service never answers is answered "no
  // video" after this much game time, so that the game's wait ends.
  const kVideoRequest = 'nativeTestMethod';
  const kVideoAnswer = 'gameTestMethod';
  const kVideoAnswerFrames = 10 * 60;
  const kNoVideo = JSON.stringify({ calling_method_name: kVideoAnswer,
                                    calling_method_params: { internet: 'yes', video: 'no', reward: 'yes' } });
  let videoAskedAt = null;  // the game frame of the request waiting for its answer
  // The saved store could not be read at the start: it is never written during this visit.
  let storeUnread = false;
  const kMaxMessageBytes = 64 * 1024;  // as the game's inbox takes
  // Outside text goes to the game through its heap, never its stack.
  function withHeapText(text, bytes, use) {
    const p = Module._malloc(bytes + 1);
    if (!p) throw new Error('game: no memory for a text of ' + bytes + ' bytes');
    try {
      stringToUTF8(text, p, bytes + 1);
      return use(p);
    } finally {
      Module._free(p);
    }
  }

  // Browsers start sound only on some input (a touch's end, a pointer's
  // release, a click, a key), never on a touch's start, and the game cancels
  // touches so no mouse events follow. Every such input tries until the sound
  // runs; a hidden page stays silent.
  function audioContexts() {
    const ctx = Module.SDL2 && Module.SDL2.audioContext;
    return ctx ? [ctx] : [];
  }
  function startSound() {
    if (document.hidden || window.matchMedia('(orientation: portrait)').matches) return;
    for (const ctx of audioContexts()) if (ctx.state === 'suspended') ctx.resume().catch(() => {});
  }
  for (const type of ['touchend', 'pointerup', 'click', 'keydown'])
    window.addEventListener(type, startSound, { capture: true, passive: true });
  function silence() {
    for (const ctx of audioContexts()) if (ctx.state === 'running') ctx.suspend().catch(() => {});
  }

  const host = {
    exitStatus: null,
    lines,
    frames: 0,
    toGame(json) {
      if (!Module.calledRun) { note('game: a host message before the game started is dropped', console.warn); return; }
      const text = String(json);
      // Measured and copied only when the game's inbox would take it; a UTF-8
      // text has at least as many bytes as its UTF-16 form has units.
      if (text.length > kMaxMessageBytes) { Module._game_host_dropped(); return; }
      const bytes = lengthBytesUTF8(text);
      if (!Module._game_host_room(bytes)) return;
      if (videoAskedAt !== null && text.includes('"' + kVideoAnswer + '"')) videoAskedAt = null;
      withHeapText(text, bytes, (p) => Module._game_host_post(p, bytes));
    },
    setReceiver(r) { receiver = r || {}; },
    dump() { return UTF8ToString(Module._game_dump()); },
    setting(key) {
      const text = String(key);
      const bytes = text.length > kMaxKeyBytes ? text.length : lengthBytesUTF8(text);
      if (bytes > kMaxKeyBytes) {
        note('game: setting: a key of ' + bytes + '+ bytes refused (at most ' + kMaxKeyBytes + ')', console.warn);
        return JSON.stringify({ key: null, value: null });
      }
      return withHeapText(text, bytes, (p) => UTF8ToString(Module._game_setting(p)));
    },
    storePending() { return Module._game_store_pending() !== 0; },

    // Called by the game.
    fromGame(json) {
      if (json.includes('"' + kVideoRequest + '"')) videoAskedAt = host.frames;
      if (receiver.message) receiver.message(json);
    },
    screen(name) { if (receiver.screen) receiver.screen(name); },
    event(category, action, label) { if (receiver.event) receiver.event(category, action, label); },
    frameDone(n) {
      host.frames = n;
      if (!loading.hidden) loaded();
      if (receiver.frame) receiver.frame(n);
      if (videoAskedAt !== null && n - videoAskedAt >= kVideoAnswerFrames) {
        note('game: the video service did not answer in ' + kVideoAnswerFrames / 60 + ' s (asked at frame '
             + videoAskedAt + ', now ' + n + '): answered "no video"', console.warn);
        videoAskedAt = null;
        host.toGame(kNoVideo);
      }
    },
    ended(status) {
      host.exitStatus = status;
      document.getElementById('ended').hidden = false;
      window.dispatchEvent(new CustomEvent('gameended', { detail: status }));
    },
    // The game asks for a turn at the store: its writes wait.
    storeTurn() { withStoreLock(() => storeTurn(true)); },
    // The game has ended: its last write in its turn, then its status.
    finish() {
      if (storeUnread) { host.ended(Module._game_finish()); return; }
      finishing = true;
      if (saving) wake();
      else withStoreLock(() => storeTurn(true));
    },
  };
  window.gameHost = host;
  // This build's files kept for a visit with no network (sw.js).
  if ('serviceWorker' in navigator && window.isSecureContext) {
    navigator.serviceWorker.register('sw.js').catch((err) => note('game: no offline copy: ' + err, console.warn));
  }
  if (refusedQuery) note('game: the page\'s query of ' + location.search.length + ' characters is ignored (at most '
                         + kMaxQueryChars + ')', console.warn);

  // One store across the page's tabs: each turn at it is taken under a lock
  // they share, on the freshest stored file, and ends once what the game
  // wrote is saved (see StoreSync.h).
  const kStoreFolder = '/store';
  const kStoreFile = '/store/settings.db';
  const kStoreLock = 'game-settings-store';
  const kMaxStoreBytes = 64 << 20;
  const kSaveRetryMs = 1000;
  let saving = false;  // a turn is under way
  const turns = [];    // the turns asked for since
  function withStoreLock(turn) {
    if (saving) { turns.push(turn); return; }
    saving = true;
    const next = () => {
      saving = false;
      if (turns.length) withStoreLock(turns.shift());
    };
    if (!navigator.locks) {
      if (!withStoreLock.warned) note('game: no Web Locks in this browser: a second tab may write over the store', console.warn);
      withStoreLock.warned = true;
      turn().finally(next);
      return;
    }
    navigator.locks.request(kStoreLock, turn).finally(next);
  }
  // The stored file as the last turn of any tab left it, put in place of this tab's copy.
  function reloadStore() {
    return new Promise((resolve, reject) => {
      IDBFS.getDB(kStoreFolder, (err, db) => {
        if (err) return reject(err);
        let req;
        try {
          req = db.transaction([IDBFS.DB_STORE_NAME], 'readonly').objectStore(IDBFS.DB_STORE_NAME).get(kStoreFile);
        } catch (e) {
          return reject(e);
        }
        req.onerror = (e) => { e.preventDefault(); reject(req.error || new Error('read failed')); };
        req.onsuccess = () => {
          const entry = req.result;
          if (!entry) return resolve();  // nothing saved yet: this copy is the freshest
          const data = entry.contents;
          if (!(data instanceof Uint8Array) || data.length > kMaxStoreBytes)
            return reject(new Error('the stored file is not a file of at most ' + kMaxStoreBytes + ' bytes'));
          try {
            FS.writeFile(kStoreFile, data);
            FS.utime(kStoreFile, entry.timestamp, entry.timestamp);
          } catch (e) {
            return reject(e);
          }
          resolve();
        };
      });
    });
  }
  function saveStore() {
    return new Promise((resolve) => FS.syncfs(false, (err) => resolve(err)));
  }
  const kHoldPollMs = 100;
  let finishing = false;  // the game has ended; its last write is due
  let finished = false;   // and made
  function finishGame() {
    finished = true;
    return Module._game_finish();
  }
  let wake = () => {};
  const pause = (ms) => new Promise((resolve) => { wake = resolve; setTimeout(resolve, ms); });
  // Whether another tab waits for the store, or this one should let it go.
  async function yieldTurn() {
    if (finishing || document.hidden) return true;
    if (!navigator.locks) return false;
    const state = await navigator.locks.query();
    return state.pending.some((l) => l.name === kStoreLock);
  }
  // Saves until what the game wrote is durable; each failed save is retried a second later.
  async function saveAll(keepOpen) {
    while (Module._game_store_turn(keepOpen ? 1 : 0)) {
      const err = await saveStore();
      Module._game_store_saved(err ? 0 : 1);
      if (!err) break;
      note('game: the settings store could not be saved: ' + err, console.error);
      await pause(kSaveRetryMs);
    }
  }
  let unreadLogged = false;
  // A turn at the store (see StoreSync.h). RELOAD: the stored file comes first.
  async function storeTurn(reload) {
    if (reload && Module._game_store_gated()) {
      try {
        await reloadStore();
      } catch (err) {
        if (!unreadLogged) note('game: the saved settings could not be read; changes wait in memory: ' + err, console.error);
        unreadLogged = true;
        Module._game_store_turn_ended(0);
        if (finishing && !finished) host.ended(finishGame());
        return;
      }
      unreadLogged = false;
    }
    for (;;) {
      await saveAll(true);
      if (await yieldTurn()) break;
      await pause(kHoldPollMs);
    }
    const status = finishing && !finished ? finishGame() : null;
    await saveAll(false);
    Module._game_store_turn_ended(1);
    if (status !== null) host.ended(status);
    else if (finishing && !finished) turns.push(() => storeTurn(true));
  }

  // The loading screen follows the download of the game's data, then the
  // unpacking (the steps the runtime waits for), and goes at the first frame.
  const loading = document.getElementById('loading');
  const bar = loading.querySelector('.bar div');
  let downloaded = 0, mostSteps = 0, stepsLeft = 0, shownShare = 0;
  function showProgress() {
    const unpacked = downloaded < 1 || !mostSteps ? 0 : 1 - stepsLeft / mostSteps;
    shownShare = Math.max(shownShare, 0.85 * downloaded + 0.15 * unpacked);
    bar.style.width = (100 * shownShare).toFixed(1) + '%';
  }
  function loaded() {
    requestAnimationFrame(() => { loading.hidden = true; });
  }

  window.Module = {
    setStatus(text) {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m && Number(m[2]) > 0) downloaded = Math.min(1, Number(m[1]) / Number(m[2]));
      else if (!text) downloaded = 1;
      showProgress();
    },
    monitorRunDependencies(left) {
      mostSteps = Math.max(mostSteps, left);
      stepsLeft = left;
      showProgress();
    },
    arguments: args,
    canvas: document.getElementById('canvas'),
    // The game's log is information; its errors say so.
    print: (text) => note(text, console.info),
    printErr: (text) => note(text, /^(error|fatal)\b/i.test(text) ? console.error : console.info),
    preRun: [() => {
      // The pack holds each content once; the other names link to it.
      FS.mkdirTree('/assets');
      for (const [name, target] of Object.entries(window.gamePackLinks || {})) FS.symlink(target, '/assets/' + name);
      // The store's folder comes back from IndexedDB before the game starts,
      // in the first turn at the store, which ends once the game has opened it.
      FS.mkdir(kStoreFolder);
      FS.mount(IDBFS, {}, kStoreFolder);
      addRunDependency('store');
      withStoreLock(() => new Promise((read) => FS.syncfs(true, (err) => read(err))).then((err) => {
        if (err) {
          storeUnread = true;
          note('game: the saved settings could not be read (' + err + '): this visit plays on in memory '
               + 'and saves nothing', console.error);
        }
        removeRunDependency('store');
        return started;
      }).then(() => {
        if (host.exitStatus !== null) return;
        if (storeUnread) { Module._game_store_in_memory(); return; }
        return storeTurn(false);
      }));
    }],
    postRun: [() => startedNow()],
    onAbort: () => startedNow(),
  };
  let startedNow;
  const started = new Promise((resolve) => { startedNow = resolve; });
  window.addEventListener('gameended', () => startedNow());
  document.getElementById('ended').addEventListener('click', () => location.reload());

  // Hidden, or turned upright (the game is played in landscape, the page then
  // shows a notice): the app leaves (touches cancelled, the store written out)
  // and the sound is suspended; shown in landscape again, it returns, with its
  // sound once the page has had input.
  const upright = window.matchMedia('(orientation: portrait)');
  let away = false;
  function awayChanged() {
    const now = document.hidden || upright.matches;
    if (now === away) return;
    away = now;
    if (away) { silence(); wake(); }
    else if (!navigator.userActivation || navigator.userActivation.hasBeenActive) startSound();
    if (!Module.calledRun || host.exitStatus !== null) return;
    if (away) Module._game_page_hidden();
    else Module._game_page_shown();
  }
  document.addEventListener('visibilitychange', awayChanged);
  upright.addEventListener('change', awayChanged);
  host.away = () => away;
  window.Module.postRun.push(() => {
    if (upright.matches) { away = false; awayChanged(); }
  });
})();
