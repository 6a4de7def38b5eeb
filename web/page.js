// The page of the browser build: loads the game (its module and its assets
// come compressed), keeps the store's folder in IndexedDB, starts the sound
// with the first tap and tells the player when a save could not be kept.
(function () {
  'use strict';
  const canvas = document.getElementById('canvas');
  const status = document.getElementById('status');
  const notice = document.getElementById('notice');

  // The game's command line: the packed assets, the store in the saved
  // folder, and a fixed seed or the debug panel when the address asks.
  const params = new URLSearchParams(location.search);
  const args = ['--assets', '/assets', '--store', '/save/store.sqlite'];
  const seed = params.get('seed');
  if (seed !== null && /^[0-9]{1,10}$/.test(seed)) args.push('--seed', seed);
  if (params.has('debug')) args.push('--debug');

  let noticeTimer = 0;
  function showNotice(text) {
    notice.textContent = text;
    notice.hidden = false;
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(() => { notice.hidden = true; }, 8000);
  }

  async function fetchUnpacked(url) {
    const response = await fetch(url, {cache: 'no-cache'});
    if (!response.ok) throw new Error(url + ': HTTP ' + response.status);
    const stream = response.body.pipeThrough(new DecompressionStream('gzip'));
    return new Response(stream).arrayBuffer();
  }

  // What the page's own test driver reads (and a curious player may too).
  const page = window.burgerPage = {saves: [], notices: [], errors: []};

  // The store's folder from IndexedDB, before the game opens the store.
  function mountSaves() {
    const FS = Module.FS;
    FS.mkdir('/save');
    FS.mount(FS.filesystems.IDBFS, {}, '/save');
    Module.addRunDependency('saves');
    FS.syncfs(true, (err) => {
      if (err) {
        page.errors.push(String(err));
        showNotice('保存データを読み込めませんでした。新しいデータで始めます。');
      }
      Module.removeRunDependency('saves');
    });
  }

  function audioContext() {
    return Module.SDL2 && Module.SDL2.audioContext;
  }
  // Browsers keep sound off until the player touches the page.
  function startSound() {
    const ctx = audioContext();
    if (ctx && ctx.state === 'suspended' && !document.hidden) ctx.resume();
  }
  for (const type of ['pointerdown', 'touchend', 'keydown'])
    window.addEventListener(type, startSound, {capture: true, passive: true});
  document.addEventListener('visibilitychange', () => {
    const ctx = audioContext();
    if (!ctx) return;
    if (document.hidden) ctx.suspend();
    else ctx.resume();
  });
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());

  window.Module = {
    canvas: canvas,
    arguments: args,
    preRun: [mountSaves],
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onRuntimeInitialized: () => { status.textContent = ''; },
    onGameQuit: () => {
      page.quit = true;
      status.textContent = 'おつかれさまでした。もう一度遊ぶときは、ページを読み込み直してください。';
    },
    onAbort: (what) => {
      page.errors.push(String(what));
      status.textContent = 'ゲームを続けられなくなりました。ページを読み込み直してください。';
    },
    // Every copy of the store to IndexedDB; a failed one is a failed save.
    onStoreSync: (ok, why) => {
      page.saves.push({ok: ok, why: why});
      if (!ok) {
        page.notices.push(why);
        showNotice('セーブできませんでした。ブラウザの保存領域に書き込めません。');
      }
    },
  };

  (async () => {
    try {
      if (typeof DecompressionStream === 'undefined') throw new Error('no DecompressionStream');
      const [wasm, data] = await Promise.all([
        fetchUnpacked('burger-stall.wasm.gz'), fetchUnpacked('burger-stall.data.gz')]);
      Module.wasmBinary = wasm;
      Module.getPreloadedPackage = (name) => (name.endsWith('burger-stall.data') ? data : null);
      const script = document.createElement('script');
      script.src = 'burger-stall.js';
      document.body.appendChild(script);
    } catch (e) {
      page.errors.push(String(e));
      status.textContent = 'このブラウザでは読み込めませんでした: ' + e.message;
    }
  })();

  // The test driver's view of the game (see app/web_front_end.cpp).
  page.probe = (name) => JSON.parse(Module.ccall('burger_web_probe', 'string', ['string'], [name]));
  page.state = () => JSON.parse(Module.ccall('burger_web_state', 'string', [], []));
})();
