// The stand-in for the host app, as the desktop program has one: every
// message is logged; an advert request shows a panel "advert slot N" for 1 s
// of game time (a click or the back key closes it); a rewarded-video request
// shows a panel "video" and is answered 2 s of game time later with the
// verdict the page's `video` parameter chooses: granted (default), declined,
// no-video, offline or silent (never, and no panel). Rating and more-games
// requests are logged only.
'use strict';
(function () {
  const kAnswerDelayFrames = 120;
  const kAdvertFrames = 60;
  const verdicts = {
    granted: { internet: 'yes', video: 'yes', reward: 'yes' },
    declined: { internet: 'yes', video: 'yes', reward: 'no' },
    'no-video': { internet: 'yes', video: 'no', reward: 'yes' },
    offline: { internet: 'no', video: 'yes', reward: 'yes' },
    silent: null,
  };
  const mode = new URLSearchParams(location.search).get('video') || 'granted';
  const verdict = verdicts[mode];
  const panel = document.getElementById('advert');
  const pending = [];
  let frame = 0;
  let advertLeft = 0;

  function showAdvert(slot) {
    panel.firstElementChild.textContent = 'advert slot ' + slot;
    panel.hidden = false;
    advertLeft = kAdvertFrames;
  }
  function closeAdvert() {
    panel.hidden = true;
    advertLeft = 0;
  }
  // The video plays until its verdict goes in; it takes no input.
  const videoPanel = document.getElementById('video');
  let videoPlaying = false;
  function showVideo(shown) {
    videoPlaying = shown;
    videoPanel.hidden = !shown;
    if (shown) closeAdvert();
  }
  videoPanel.addEventListener('pointerdown', (e) => { e.stopPropagation(); e.preventDefault(); });
  // Any press on the panel closes it; the game does not see that press.
  panel.addEventListener('pointerdown', (e) => { e.stopPropagation(); e.preventDefault(); closeAdvert(); });
  // The back key closes the advert only: taken before the game's own handler.
  window.addEventListener('keydown', (e) => {
    if (panel.hidden || (e.key !== 'Escape' && e.key !== 'Backspace')) return;
    e.stopImmediatePropagation();
    e.preventDefault();
    if (!e.repeat) closeAdvert();
  }, true);

  gameHost.setReceiver({
    message(json) {
      console.log('host <- ' + json);
      let name = '';
      try { name = String(JSON.parse(json).calling_method_name || ''); } catch (e) { return; }
      if (name === 'nativeTestMethod') {
        if (verdict) {
          showVideo(true);
          pending.push({
            due: frame + kAnswerDelayFrames,
            json: JSON.stringify({ calling_method_name: 'gameTestMethod', calling_method_params: verdict }),
          });
        }
        return;
      }
      const advert = /^(cacheSlot|showSlot)([1-9])$/.exec(name);
      if (advert && !videoPlaying) showAdvert(Number(advert[2]));
    },
    screen(name) { console.log('host <- sendScreen ' + name); },
    event(category, action, label) { console.log('host <- sendEvent ' + category + ' / ' + action + ' / ' + label); },
    // The answers that have come due go in at the end of their frame.
    frame(n) {
      frame = n;
      if (advertLeft > 0 && --advertLeft === 0) closeAdvert();
      for (let i = 0; i < pending.length;) {
        if (pending[i].due > frame) { ++i; continue; }
        const p = pending.splice(i, 1)[0];
        console.log('host -> ' + p.json);
        if (!pending.length) showVideo(false);
        gameHost.toGame(p.json);
      }
    },
  });
})();
