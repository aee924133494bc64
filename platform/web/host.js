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
//   gameHost.lines               what the game wrote on its log (the last 10000 lines)
//   gameHost.dump(), gameHost.setting(key)
//                                the scene stack and a stored setting, as JSON text
'use strict';
(function () {
  const kMaxLines = 10000;
  const kMaxKeyBytes = 256;  // a stored setting's name, for gameHost.setting
  const args = [];
  for (const [key, value] of new URLSearchParams(location.search)) {
    args.push('--' + key);
    if (value !== '') args.push(value);
  }
  const lines = [];
  function note(text, toConsole) {
    lines.push(text);
    if (lines.length > kMaxLines) lines.splice(0, lines.length - kMaxLines);
    toConsole(text);
  }
  let receiver = {};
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
    if (document.hidden) return;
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
      const text = String(json);
      // Measured and copied only when the game's inbox would take it; a UTF-8
      // text has at least as many bytes as its UTF-16 form has units.
      if (text.length > kMaxMessageBytes) { Module._game_host_dropped(); return; }
      const bytes = lengthBytesUTF8(text);
      if (!Module._game_host_room(bytes)) return;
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
    storePending() { return Module.ccall('game_store_pending', 'number', [], []) !== 0; },

    // Called by the game.
    fromGame(json) { if (receiver.message) receiver.message(json); },
    screen(name) { if (receiver.screen) receiver.screen(name); },
    event(category, action, label) { if (receiver.event) receiver.event(category, action, label); },
    frameDone(n) {
      host.frames = n;
      if (receiver.frame) receiver.frame(n);
    },
    ended(status) {
      host.exitStatus = status;
      window.dispatchEvent(new CustomEvent('gameended', { detail: status }));
    },
    // Writes the store's folder to IndexedDB; the game hears how it went.
    syncStore() {
      if (storeUnread) {
        Module._game_store_in_memory();
        return;
      }
      FS.syncfs(false, (err) => {
        if (err) note('game: the settings store could not be saved: ' + err, console.error);
        Module.ccall('game_store_synced', null, ['number'], [err ? 0 : 1]);
      });
    },
  };
  window.gameHost = host;

  window.Module = {
    arguments: args,
    canvas: document.getElementById('canvas'),
    print: (text) => note(text, console.log),
    printErr: (text) => note(text, console.error),
    preRun: [() => {
      // The store's folder comes back from IndexedDB before the game starts.
      FS.mkdir('/store');
      FS.mount(IDBFS, {}, '/store');
      addRunDependency('store');
      FS.syncfs(true, (err) => {
        if (err) {
          storeUnread = true;
          note('game: the saved settings could not be read (' + err + '): this visit plays on in memory '
               + 'and saves nothing', console.error);
        }
        removeRunDependency('store');
      });
    }],
  };

  // Hidden: the app leaves (touches cancelled, the store written out) and the
  // sound is suspended; shown: it returns, with its sound once the page has
  // had input.
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) silence();
    else if (!navigator.userActivation || navigator.userActivation.hasBeenActive) startSound();
    if (!Module.calledRun) return;
    if (document.hidden) Module._game_page_hidden();
    else Module._game_page_shown();
  });
})();
