// The page side of the game. Starts it with the page's URL parameters as its
// options (?autoplay&seed=1 is --autoplay --seed 1), keeps its settings store
// on IndexedDB, turns the page being hidden and shown into the app leaving and
// returning (SDL's audio starts itself with the first touch or key), and
// carries host messages both ways:
//   gameHost.toGame(json)        a message into the game (the native receiver)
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

  const host = {
    exitStatus: null,
    lines,
    frames: 0,
    toGame(json) { Module.ccall('game_to_game', null, ['string'], [String(json)]); },
    setReceiver(r) { receiver = r || {}; },
    dump() { return Module.ccall('game_dump', 'string', [], []); },
    setting(key) { return Module.ccall('game_setting', 'string', ['string'], [String(key)]); },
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
        if (err) note('game: the saved settings could not be read: ' + err, console.error);
        removeRunDependency('store');
      });
    }],
  };

  // Hidden: the app leaves (touches cancelled, the store written out); shown: it returns.
  document.addEventListener('visibilitychange', () => {
    if (!Module.calledRun) return;
    Module.ccall(document.hidden ? 'game_page_hidden' : 'game_page_shown', null, [], []);
  });
})();
