// Plays the browser build in headless Chromium with real touch events at a
// phone's shape (390 x 844), as a new player: the menu shows and the first tap
// starts the sound; the opening and the first tutorial are read through and a
// working day is served, its selection made; the next day is saved; the page
// is reloaded and the resume question brings that day back exactly. Then a
// save the browser's storage refuses is told to the player, the phone is
// turned on its side (bars, taps still land), another tab in front silences
// the game, and quitting says how to play again. The menu and the day are held
// against the desktop build's pictures of the same seed.
//   node web/test/play.js SITE_DIR DESKTOP_SHOTS_DIR OUT_DIR SEED
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [siteDir, desktopDir, outDir, seed] = process.argv.slice(2);
if (!siteDir || !desktopDir || !outDir || !seed) {
  console.error('usage: node play.js SITE_DIR DESKTOP_SHOTS_DIR OUT_DIR SEED');
  process.exit(2);
}
const W = 390, H = 844;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const failures = [];
function check(ok, what) {
  console.log((ok ? 'ok     ' : 'FAILED ') + what);
  if (!ok) failures.push(what);
  return ok;
}

async function main() {
  fs.mkdirSync(outDir, {recursive: true});
  const server = await require(path.join(__dirname, '..', 'serve.js')).start(siteDir, 0);
  const url = `http://127.0.0.1:${server.address().port}/?seed=${seed}`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'burger-web-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: 'new',
    userDataDir: profile,
    args: ['--no-sandbox', '--autoplay-policy=user-gesture-required', '--disable-dev-shm-usage', '--use-gl=swiftshader', '--enable-unsafe-swiftshader',
           '--mute-audio'],
  });
  try {
    await play(browser, url);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
}

async function play(browser, url) {
  const page = await browser.newPage();
  const errors = [];
  // The page's console, kept for a look after a failure.
  const consoleLog = fs.createWriteStream(path.join(outDir, 'console.log'));
  page.on('pageerror', (e) => {
    errors.push(String(e));
    consoleLog.write('page error: ' + String((e && e.stack) || e) + '\n');
  });
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
    consoleLog.write(m.type() + ': ' + m.text() + '\n');
  });
  await page.emulate({
    viewport: {width: W, height: H, deviceScaleFactor: 1, isMobile: true, hasTouch: true},
    userAgent: 'Mozilla/5.0 (Linux; Android 14; Phone) AppleWebKit/537.36 (KHTML, like Gecko) Mobile Safari/537.36',
  });

  const probe = (name) => page.evaluate((n) => window.burgerPage.probe(n), name);
  const state = () => page.evaluate(() => window.burgerPage.state());
  async function until(name, want, seconds = 10) {
    const end = Date.now() + seconds * 1000;
    let p = {state: 'absent'};
    while (Date.now() < end) {
      try {
        p = await probe(name);
      } catch (e) {
        p = {state: 'not loaded'};
      }
      if (want === 'hidden' ? p.state === 'hidden' || p.state === 'absent'
          : want === 'visible' ? p.state === 'visible' || p.state === 'interactable'
          : p.state === want)
        return p;
      await sleep(50);
    }
    throw new Error(`${name} was not ${want} within ${seconds} s (it is ${p.state})`);
  }
  // A finger on the object's centre, through the page as a player's would,
  // once it takes taps (no counting or working blocker over it).
  // A first-time tutorial in front is read and closed first, as a new player
  // does (the controls it talks about wait for its closing). With `optional`,
  // a control that goes away before the finger comes down is no failure
  // (false is returned).
  async function tap(name, seconds = 10, want = 'interactable', optional = false) {
    if (!name.startsWith('Tutorial') && await isShown('TutorialAll')) await closeTutorial();
    let p = await until(name, want, seconds);
    for (const blocker of ['TapBlockG', 'TapBlockSus', 'TapBlockExp', 'TapBlock'])
      await until(blocker, 'hidden', seconds);
    // A screen sliding in: the finger goes where the control comes to rest.
    for (let i = 0; i < 40; ++i) {
      await sleep(50);
      const q = optional ? await probe(name) : await until(name, want, seconds);
      if (optional && q.state !== want && !(want === 'visible' && q.state === 'interactable')) return false;
      if (Math.abs(q.x - p.x) < 0.5 && Math.abs(q.y - p.y) < 0.5) break;
      p = q;
    }
    await page.touchscreen.tap(p.x, p.y);
    await sleep(150);
    return true;
  }
  async function isUp(name) {
    return (await probe(name)).state === 'interactable';
  }
  async function isShown(name) {
    const s = (await probe(name)).state;
    return s === 'visible' || s === 'interactable';
  }
  // A first-time tutorial, read line by line as a player does, then closed.
  async function closeTutorial() {
    for (let i = 0; i < 60; ++i) {
      // Each line finished with a tap, then the next; closed on the last.
      if (await isUp('TutorialEndButton') && await tap('TutorialEndButton', 10, 'interactable', true)) return;
      if (await isUp('TutorialSkipButton')) await tap('TutorialSkipButton', 10, 'interactable', true);
      else if (await isUp('TutorialNextButton')) await tap('TutorialNextButton', 10, 'interactable', true);
      else await sleep(100);
    }
    throw new Error('the tutorial could not be closed');
  }
  // The selection after a day nobody left satisfied: the first customer on
  // offer and the last ingredient, then the first held ingredient thrown away.
  async function select() {
    await sleep(500);  // its tutorial, for a new player, opens over it
    if (await isShown('TutorialAll')) await closeTutorial();
    const field = (await state()).field || [];
    const tops = field.filter((o) => (o.tag || '').startsWith('Top'));
    const items = field.filter((o) => (o.tag || '').startsWith('Item'));
    if (!tops.length || !items.length) throw new Error('the selection offers nothing');
    await tap('#' + tops[0].tag, 10, 'visible');
    await tap('#' + items[items.length - 1].tag, 10, 'visible');
    await tap('SelectButtonOK');
    for (let i = 0; i < 100 && !(await isUp('Button6Items6')); ++i) {
      if (await isShown('TutorialAll')) await closeTutorial();
      if (await isUp('SaveSusOKButton')) await tap('SaveSusOKButton');
      await sleep(100);
    }
    if (await isShown('TutorialAll')) await closeTutorial();
    const run = (await state()).run;
    const held = (v) => Array.isArray(v) && v[0] && v[0] !== 'None';
    const thrown = [1, 2, 3, 4].find((k) => held(run['Item' + k]));
    if (!thrown) throw new Error('no held ingredient to throw away: ' + JSON.stringify(run));
    await tap('Button6Items' + thrown);
    await tap('PopupDisposeItemOK');
  }
  // To a day ready to play (`day`, or any with 0): the pop-ups, the selection
  // and the tutorials on the way are answered as a player would.
  async function toDayReady(day, seconds = 60) {
    const end = Date.now() + seconds * 1000;
    while (Date.now() < end) {
      if (await isShown('TutorialAll')) {
        await closeTutorial();
        continue;
      }
      for (const b of ['PopupResultGOK', 'LvUpOKButton', 'PopupGetItemOK'])
        if (await isUp(b)) await tap(b);
      if (await isShown('#Top0') && !(await isUp('ButtonSave'))) {
        await select();
        continue;
      }
      if (await isUp('ButtonSave') && await isUp('Button4Items1')) {
        const st = await state();
        if (!day || (st.run && st.run.StatDays === day)) return st;
      }
      await sleep(100);
    }
    await shot('stuck.png');
    throw new Error(`day ${day} was not ready to play (see stuck.png)`);
  }
  async function shot(file, w = W, h = H) {
    await page.screenshot({path: path.join(outDir, file), clip: {x: 0, y: 0, width: w, height: h}});
  }
  const syncsDone = () => page.evaluate(() =>
    !(window.Module.burgerSync && (window.Module.burgerSync.busy || window.Module.burgerSync.again)));
  async function settled(seconds = 10) {
    const end = Date.now() + seconds * 1000;
    while (Date.now() < end && !(await syncsDone())) await sleep(50);
    return syncsDone();
  }

  try {
    await playThrough(page, {url, browser, probe, state, until, tap, isUp, isShown, closeTutorial, toDayReady, shot, settled, errors});
  } catch (e) {
    await shot('failure.png').catch(() => {});
    throw e;
  }
}

async function playThrough(page, t) {
  const {url, browser, state, until, tap, isUp, closeTutorial, toDayReady, shot, settled, errors} = t;
  // ---- The menu of a new player.
  await page.goto(url);
  await until('ButtonStart', 'interactable', 90);
  const box = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return {w: r.width, h: r.height, pw: c.width, ph: c.height};
  });
  check(box.w === W && box.h === H, `the canvas fills the page (${box.w} x ${box.h})`);
  await sleep(1000);
  await shot('menu.png');

  // ---- The opening, read through; the first serving tutorial; a day served.
  await tap('ButtonStart');
  // Browsers hold sound back until a tap; after the first one it plays.
  const sound = await page.evaluate(() => {
    const sdl = window.Module.SDL2;
    return sdl && sdl.audioContext ? sdl.audioContext.state : 'no sound';
  });
  check(sound === 'running', `the sound runs after the first tap (${sound})`);
  await tap('ButtonTrueSkip', 15);
  for (let i = 0; i < 60 && !(await isUp('EndButton0')); ++i) {
    if (await isUp('StorySkipButton')) await tap('StorySkipButton', 10, 'interactable', true);
    else if (await isUp('StoryNextButton')) await tap('StoryNextButton', 10, 'interactable', true);
    else await sleep(100);
  }
  await tap('EndButton0', 15);
  await until('TutorialSkipButton', 'visible', 10);
  await closeTutorial();
  await until('Button4Items1', 'interactable', 15);
  const day1 = await state();
  check(day1.run && day1.run.StatDays === 1, `the first day is up (day ${day1.run && day1.run.StatDays})`);
  await sleep(3000);
  await shot('day.png');
  await tap('Button4Items1');
  await until('PopupResultGOK', 'interactable', 20);
  await shot('result.png');
  const served = await state();
  const day2 = await toDayReady(2);
  check(day2.run.StatDays === 2, `the day was served and the next one is up (day ${day2.run.StatDays})`);
  check(JSON.stringify(day2.run) !== JSON.stringify(day1.run), 'serving changed the run');

  // ---- Saved, the page reloaded, the day resumed.
  await tap('ButtonSave');
  await tap('PopupSaveOK');
  await until('ButtonStart', 'interactable', 15);
  check(await settled(), 'the save was copied to the browser storage');
  const saves = await page.evaluate(() => window.burgerPage.saves);
  check(saves.length > 0 && saves.every((s) => s.ok), `every copy to the browser storage went well (${saves.length})`);
  const atMenu = await state();
  check(atMenu.player && atMenu.player.ExistSave === 1, 'the menu knows of the save');

  await page.reload();
  await until('ButtonStart', 'interactable', 90);
  await tap('ButtonStart');
  await until('PopupLoadOK', 'interactable', 15);
  await shot('resume_question.png');
  await tap('PopupLoadOK');
  const resumed = await toDayReady(0);
  for (const f of ['StatDays', 'StatG', 'StatSus', 'StatLv', 'StatExp', 'Item1', 'Item2', 'Item3', 'Item4'])
    check(JSON.stringify(resumed.run[f]) === JSON.stringify(day2.run[f]),
          `the resumed day keeps ${f} (${JSON.stringify(resumed.run[f])}, saved ${JSON.stringify(day2.run[f])})`);
  check(resumed.player.ExistSave === 0, 'the resume uses the save up');
  await shot('resumed.png');

  // ---- A save the browser's storage refuses is told to the player.
  await page.evaluate(() => {
    IDBObjectStore.prototype.put = function () {
      throw new DOMException('the storage is full', 'QuotaExceededError');
    };
  });
  await tap('ButtonSave');
  await tap('PopupSaveOK');
  await until('ButtonStart', 'interactable', 15);
  await settled();
  const told = await page.evaluate(() => ({
    shown: !document.getElementById('notice').hidden,
    text: document.getElementById('notice').textContent,
    failed: window.burgerPage.saves.filter((s) => !s.ok).length,
  }));
  check(told.failed > 0 && told.shown && told.text.includes('セーブできませんでした'),
        `a refused save is told to the player ("${told.text}")`);
  await shot('failed_save.png');

  // ---- Turned on its side: the game keeps its portrait screen between bars,
  // and a tap still lands where the finger is.
  await page.setViewport({width: H, height: W, deviceScaleFactor: 1, isMobile: true, hasTouch: true});
  await sleep(500);
  const side = await until('ButtonHighScore', 'interactable', 10);
  check(side.x > H / 2 - W * 9 / 32 && side.x < H / 2 + W * 9 / 32,
        `on its side the menu sits between bars (a control at x ${Math.round(side.x)} of ${H})`);
  await shot('landscape.png', H, W);
  await tap('ButtonHighScore');
  await tap('HighScoreBack');
  await until('ButtonStart', 'interactable', 10);
  await page.setViewport({width: W, height: H, deviceScaleFactor: 1, isMobile: true, hasTouch: true});
  await sleep(500);
  await tap('ButtonHighScore');
  await tap('HighScoreBack');
  await until('ButtonStart', 'interactable', 10);

  // ---- Another tab in front: the game and its sound stop, and go on after.
  const other = await browser.newPage();
  await other.bringToFront();
  await sleep(300);
  const soundNow = () => page.evaluate(() => ({
    hidden: document.hidden, sound: window.Module.SDL2.audioContext.state}));
  const away = await soundNow();
  check(away.hidden && away.sound === 'suspended', `a hidden tab is silent (${JSON.stringify(away)})`);
  await other.close();
  await page.bringToFront();
  await sleep(300);
  const back = await soundNow();
  check(!back.hidden && back.sound === 'running', `back in view the sound plays again (${JSON.stringify(back)})`);
  await tap('ButtonHighScore');
  await tap('HighScoreBack');
  await until('ButtonStart', 'interactable', 10);

  // ---- Quitting from the menu: the page cannot close its tab; it says so.
  await tap('ButtonQuit');
  await page.waitForFunction(() => window.burgerPage.quit === true, {timeout: 10000});
  const bye = await page.evaluate(() => document.getElementById('status').textContent);
  check(bye.includes('読み込み直して'), `quitting tells the player how to play again ("${bye}")`);

  check(errors.length === 0, 'no errors on the page' + (errors.length ? ': ' + errors.join(' | ') : ''));
  void served;

  // ---- The pictures against the desktop build's.
  const compare = await browser.newPage();
  for (const [file, limit] of [['menu.png', 0.05], ['day.png', 0.12]]) {
    const desk = path.join(desktopDir, file);
    if (!check(fs.existsSync(desk), `the desktop build's ${file} is there`)) continue;
    const r = await comparePictures(compare, fs.readFileSync(path.join(outDir, file)), fs.readFileSync(desk),
                                    path.join(outDir, 'side_by_side_' + file));
    check(r.differ <= limit && r.dark < 0.9,
          `${file}: ${(r.differ * 100).toFixed(2)}% of the pixels differ from the desktop's ` +
          `(at most ${limit * 100}%), ${(r.dark * 100).toFixed(1)}% black`);
  }
}

// The browser's picture scaled to the desktop's canvas size (nearest pixel)
// and compared pixel by pixel; a side-by-side picture is written for a look.
async function comparePictures(page, webPng, deskPng, sideBySide) {
  const r = await page.evaluate(async (a, b) => {
    const load = (b64) => new Promise((res, rej) => {
      const img = new Image();
      img.onload = () => res(img);
      img.onerror = rej;
      img.src = 'data:image/png;base64,' + b64;
    });
    const [web, desk] = [await load(a), await load(b)];
    const w = desk.width, h = desk.height;
    const draw = (img) => {
      const c = document.createElement('canvas');
      c.width = w;
      c.height = h;
      const g = c.getContext('2d');
      g.imageSmoothingEnabled = false;
      g.drawImage(img, 0, 0, w, h);
      return g.getImageData(0, 0, w, h).data;
    };
    const p = draw(web), q = draw(desk);
    let differ = 0, dark = 0;
    for (let i = 0; i < p.length; i += 4) {
      const d = Math.max(Math.abs(p[i] - q[i]), Math.abs(p[i + 1] - q[i + 1]), Math.abs(p[i + 2] - q[i + 2]));
      if (d > 48) ++differ;
      if (p[i] + p[i + 1] + p[i + 2] < 24) ++dark;
    }
    const both = document.createElement('canvas');
    both.width = w * 2 + 8;
    both.height = h;
    const g = both.getContext('2d');
    g.imageSmoothingEnabled = false;
    g.fillStyle = '#f0f';
    g.fillRect(0, 0, both.width, h);
    g.drawImage(web, 0, 0, w, h);
    g.drawImage(desk, w + 8, 0, w, h);
    return {differ: differ / (w * h), dark: dark / (w * h), png: both.toDataURL('image/png').split(',')[1]};
  }, webPng.toString('base64'), deskPng.toString('base64'));
  fs.writeFileSync(sideBySide, Buffer.from(r.png, 'base64'));
  return r;
}

main().then(() => {
  if (failures.length) {
    console.log(`${failures.length} checks failed`);
    process.exit(1);
  }
  console.log('the browser build played through');
}, (e) => {
  console.error('FAILED ' + (e && e.stack || e));
  process.exit(1);
});
