// The browser build played in Debian's chromium, headless, with touch emulation at two phone
// sizes: the main menu appears, a Campaign fight starts, taps hit the monster and the coin
// counter rises, a reload resumes the fight, the records in the page's storage unpack with the
// desktop codecs; the back key, a page that does not scroll or zoom, a refusing store, the
// whole save through the clipboard (and one that refuses it) and as a downloaded file taken back
// through the picker, the drop offer on a desktop page and not on a phone's, the
// offline start; and the timings of the page against a bare canvas page. Screenshots of every
// step go to the output folder.
//
// Usage: node run.mjs --site build/web/site --unpack build/release/tests/brawlmora-unpack --out build/web/artifacts
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const opts = { site: 'build/web/site', unpack: 'build/release/tests/brawlmora-unpack', out: 'build/web/artifacts' };
for (let i = 2; i + 1 < process.argv.length; i += 2) opts[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
fs.mkdirSync(opts.out, { recursive: true });

function which(name) {
  for (const dir of (process.env.PATH || '').split(':')) {
    const p = path.join(dir, name);
    try {
      fs.accessSync(p, fs.constants.X_OK);
      return p;
    } catch {}
  }
  return null;
}

// ---- a static server for the build and the bare page ------------------------------------------

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml', '.png': 'image/png',
  '.otf': 'font/otf', '.ttf': 'font/ttf',
};
const server = http.createServer((req, res) => {
  const url = new URL(req.url, 'http://localhost');
  let file = url.pathname === '/bare.html' ? path.join(here, 'bare.html') : path.join(opts.site, decodeURIComponent(url.pathname));
  if (file.endsWith('/')) file += 'index.html';
  if (!path.resolve(file).startsWith(path.resolve(opts.site)) && url.pathname !== '/bare.html') {
    res.writeHead(403).end();
    return;
  }
  fs.readFile(file, (err, data) => {
    if (err) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' });
    res.end(data);
  });
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const base = `http://127.0.0.1:${server.address().port}`;

// ---- the browser -------------------------------------------------------------------------------

const executablePath = process.env.CHROMIUM || which('chromium');
// Root (as CI runs) has no sandbox; containers often have a small /dev/shm.
const launchArgs = ['--disable-dev-shm-usage'].concat(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : []);
const browser = await chromium.launch({ executablePath, args: launchArgs });

let passed = 0;
let failed = 0;
const figures = {};
// BM_WEB_ONLY=regex runs only the tests whose names match (while working on one).
const only = process.env.BM_WEB_ONLY ? new RegExp(process.env.BM_WEB_ONLY) : null;
async function test(name, fn) {
  if (only && !only.test(name)) return;
  try {
    await fn();
    passed++;
    console.log(`ok - ${name}`);
  } catch (e) {
    failed++;
    console.log(`FAIL - ${name}: ${e && e.message ? e.message.split('\n')[0] : e}`);
  }
}
function expect(cond, what) {
  if (!cond) throw new Error(what);
}

async function phone(width, height, extra = {}) {
  const context = await browser.newContext({
    viewport: { width, height }, hasTouch: true, isMobile: true, deviceScaleFactor: 2, ...extra,
  });
  const page = await context.newPage();
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('page error: ' + e.message));
  return { context, page, log };
}

const bm = (page, fn, ...args) => page.evaluate(([f, a]) => window.brawlmora[f](...a), [fn, args]);
async function waitFor(page, predicate, arg, what, timeout = 20000) {
  try {
    await page.waitForFunction(predicate, arg, { timeout, polling: 50 });
  } catch {
    throw new Error(`timed out waiting for ${what}`);
  }
}
const waitShown = (page, name, timeout) =>
  waitFor(page, (n) => window.brawlmora && window.brawlmora.ready() && window.brawlmora.isShown(n), name, `${name} to show`, timeout);
const waitHidden = (page, name) => waitFor(page, (n) => !window.brawlmora.isShown(n), name, `${name} to go`);
async function tap(page, name) {
  const r = await bm(page, 'rectOf', name);
  expect(r, `no ${name} on the page`);
  await page.touchscreen.tap(r.x + r.w / 2, r.y + r.h / 2);
}
async function shot(page, file) {
  await page.waitForTimeout(250);
  await page.screenshot({ path: path.join(opts.out, file) });
}
const number = (text) => Number(String(text).replace(/[^0-9]/g, '') || 'NaN');

// Taps the monster until the coin counter passes `above`; the coins it shows then.
async function tapUntilCoins(page, above, timeout = 30000) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    const coins = number(await bm(page, 'textOf', 'CoinDisplay'));
    if (coins > above) return coins;
    if (await bm(page, 'isShown', 'PopupDialog')) return coins;
    const r = await bm(page, 'rectOf', 'Monster');
    if (r) await page.touchscreen.tap(r.x + r.w / 2, r.y + r.h * 0.6);
    await page.waitForTimeout(70);
  }
  throw new Error(`the coin counter stayed at ${above}`);
}

// The game's entries in the page's storage.
const storage = (page) =>
  page.evaluate(() => {
    const out = {};
    for (let i = 0; i < localStorage.length; ++i) {
      const k = localStorage.key(i);
      if (k.startsWith('brawlmora.')) out[k.substring(10)] = localStorage.getItem(k);
    }
    return out;
  });

function unpack(deviceId, records) {
  const out = execFileSync(opts.unpack, [deviceId, ...records], { encoding: 'utf8' });
  return out.trim().split('\n').map((l) => JSON.parse(l));
}

// ---- the game at two phone sizes ---------------------------------------------------------------

for (const [w, h] of [[360, 640], [412, 915]]) {
  const tag = `${w}x${h}`;
  const { context, page, log } = await phone(w, h);
  let coins = 0;
  let position = null;

  await test(`${tag}: the main menu appears, filling the screen without scrolling`, async () => {
    await page.goto(`${base}/?seed=3&nosw`);
    await waitShown(page, 'MainMenu');
    await shot(page, `${tag}-1-main-menu.png`);
    const layout = await page.evaluate(() => {
      const c = document.getElementById('game').getBoundingClientRect();
      return { cw: c.width, ch: c.height, iw: innerWidth, ih: innerHeight,
               sh: document.documentElement.scrollHeight, sw: document.documentElement.scrollWidth };
    });
    expect(layout.cw === layout.iw && layout.ch === layout.ih, `the canvas covers ${layout.cw}x${layout.ch} of ${layout.iw}x${layout.ih}`);
    expect(layout.sh <= layout.ih && layout.sw <= layout.iw, 'the page scrolls');
    // The 9:16 canvas sits centred: as wide as the screen, letterboxed above and below.
    const menu = await bm(page, 'rectOf', 'MainMenu');
    expect(Math.abs(menu.w - w) <= 1, `the menu is ${menu.w} wide on a ${w} wide screen`);
    expect(Math.abs(menu.y - (h - menu.h) / 2) <= 1, 'the canvas is not centred');
  });

  await test(`${tag}: a double tap neither zooms nor scrolls`, async () => {
    await page.touchscreen.tap(20, h - 20);
    await page.touchscreen.tap(20, h - 20);
    await page.waitForTimeout(400);
    const v = await page.evaluate(() => ({ scale: visualViewport.scale, x: scrollX, y: scrollY }));
    expect(v.scale === 1 && v.x === 0 && v.y === 0, `zoomed to ${v.scale} at ${v.x},${v.y}`);
    expect(await bm(page, 'isShown', 'MainMenu'), 'the menu went');
  });

  await test(`${tag}: the back key is Escape and the browser's back gesture`, async () => {
    await tap(page, 'StoryButton');
    await waitShown(page, 'ClassMenu');
    await page.keyboard.press('Escape');
    await waitHidden(page, 'ClassMenu');
    expect(await bm(page, 'isShown', 'MainMenu'), 'Escape left no main menu');
    await tap(page, 'StoryButton');
    await waitShown(page, 'ClassMenu');
    const before = page.url();
    await page.evaluate(() => history.back());
    await waitHidden(page, 'ClassMenu');
    expect(page.url() === before, `the page left for ${page.url()}`);
    expect(await bm(page, 'isShown', 'MainMenu'), 'the back gesture left no main menu');
  });

  await test(`${tag}: a Campaign fight starts`, async () => {
    await tap(page, 'StoryButton');
    await waitShown(page, 'ClassMenu');
    await shot(page, `${tag}-2-class-menu.png`);
    await tap(page, 'WarriorButton');
    // The fight display comes with the fight, under the pause cover.
    await waitShown(page, 'Hud');
    expect(await bm(page, 'isShown', 'PauseCover'), 'no pause cover over the new fight');
    await shot(page, `${tag}-3-fight-paused.png`);
    await tap(page, 'PauseCover');
    await waitHidden(page, 'PauseCover');
    expect((await bm(page, 'textOf', 'StageNum')).includes('1'), 'no stage caption');
  });

  await test(`${tag}: taps hit the monster and the coin counter rises`, async () => {
    const before = number(await bm(page, 'textOf', 'CoinDisplay'));
    coins = await tapUntilCoins(page, before);
    expect(coins > before, `coins ${before} -> ${coins}`);
    await shot(page, `${tag}-4-fight-coins.png`);
    // The hits were heard: the clips were made into Web Audio buffers and voices started.
    const sounds = await bm(page, 'sounds');
    expect(sounds && sounds.clips >= 20 && sounds.state === 'running', `sound ${JSON.stringify(sounds)}`);
    expect(sounds.started > 0, 'no sound played');
    // Let the counter settle on the credited sum, then note where the fight stands.
    await page.waitForTimeout(1200);
    coins = number(await bm(page, 'textOf', 'CoinDisplay'));
    position = { stage: await bm(page, 'textOf', 'StageNum'), enemy: await bm(page, 'textOf', 'EnemyNum'), coins };
  });

  await test(`${tag}: a reload resumes the fight where it was`, async () => {
    expect(position, 'no fight to resume');
    await page.reload();
    await waitShown(page, 'Hud');
    expect(await bm(page, 'isShown', 'PauseCover'), 'the resumed fight runs without its cover');
    expect(!(await bm(page, 'isShown', 'MainMenu')), 'the main menu came back instead');
    const now = { stage: await bm(page, 'textOf', 'StageNum'), enemy: await bm(page, 'textOf', 'EnemyNum'),
                  coins: number(await bm(page, 'textOf', 'CoinDisplay')) };
    expect(JSON.stringify(now) === JSON.stringify(position), `was ${JSON.stringify(position)}, now ${JSON.stringify(now)}`);
    await shot(page, `${tag}-5-reloaded.png`);
  });

  await test(`${tag}: the records in the page's storage unpack with the desktop codec`, async () => {
    const s = await storage(page);
    expect(/^[0-9a-f]{32}$/.test(s['device-id'] || ''), 'no device identifier in the page');
    expect(s['text.p1'], `records kept: ${Object.keys(s).join(', ')}`);
    // The lifetime statistics are written at the end of an attempt; read them too when there.
    const records = [s['text.p1']].concat(s['text.s'] ? [s['text.s']] : []);
    const unpacked = unpack(s['device-id'], records);
    const p1 = unpacked[0];
    for (const r of unpacked) expect(!r.error, `unpack: ${r.error}`);
    expect(p1.mo === '1', `mode ${p1.mo}, not the Campaign`);
    expect(Number(p1.cn) === coins, `the record holds ${p1.cn} coins, the screen ${coins}`);
    expect(Number(p1.ek) >= 1, 'no kill in the record');
    expect(s['int.playerClass'] === '1', `class option ${s['int.playerClass']}`);
  });

  if (w === 412) {
    await test(`${tag}: after a surrender the score is kept and the statistics record unpacks too`, async () => {
      if (await bm(page, 'isShown', 'PauseCover')) await tap(page, 'PauseCover');
      await waitHidden(page, 'PauseCover');
      await tap(page, 'MenuButton');
      await waitShown(page, 'FightMenu');
      await tap(page, 'EndFightButton');
      // Two questions, both answered yes.
      for (let i = 0; i < 2; ++i) {
        await waitFor(page, () => window.brawlmora.isShown('PopupDialog') && window.brawlmora.textOf('PopupTitle') === 'Surrender?', null, 'the surrender question');
        await tap(page, 'PopupButton2');
        await page.waitForTimeout(300);
      }
      await waitShown(page, 'ScorePanel');
      await shot(page, `${tag}-6-score.png`);
      const end = Date.now() + 20000;
      while (!(await bm(page, 'isShown', 'MainMenu')) && Date.now() < end) {
        if (await bm(page, 'isShown', 'PopupDialog')) await tap(page, 'PopupButton1');
        else if (await bm(page, 'isShown', 'ContinueButton')) await tap(page, 'ContinueButton');
        else await page.touchscreen.tap(w / 2, 60);
        await page.waitForTimeout(400);
      }
      await waitShown(page, 'MainMenu');
      const st = await storage(page);
      expect(st['text.s'], 'no statistics record after the attempt');
      const [p1, stats] = unpack(st['device-id'], [st['text.p1'], st['text.s']]);
      expect(!p1.error && !stats.error, `unpack: ${p1.error || stats.error}`);
      expect(p1.mo === '0', `the attempt is still open (mode ${p1.mo})`);
      expect(Object.keys(stats).length > 5, 'an empty statistics record');
    });
  }

  const errors = log.filter((l) => /error|abort/i.test(l));
  await test(`${tag}: no page errors`, async () => expect(errors.length === 0, errors.join(' | ')));
  await context.close();
}

// ---- a desktop browser: wide window, mouse ----------------------------------------------

await test('a wide window letterboxes the canvas; the mouse and the keys play', async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await context.newPage();
  await page.goto(`${base}/?seed=3&nosw`);
  await waitShown(page, 'MainMenu');
  const menu = await bm(page, 'rectOf', 'MainMenu');
  expect(Math.abs(menu.h - 720) <= 1 && Math.abs(menu.w - 405) <= 1, `the canvas is ${menu.w}x${menu.h}`);
  expect(Math.abs(menu.x - (1280 - 405) / 2) <= 1, 'the canvas is not centred');
  await shot(page, 'wide-main-menu.png');
  const r = await bm(page, 'rectOf', 'StoryButton');
  await page.mouse.click(r.x + r.w / 2, r.y + r.h / 2);
  await waitShown(page, 'ClassMenu');
  const w = await bm(page, 'rectOf', 'WarriorButton');
  await page.mouse.click(w.x + w.w / 2, w.y + w.h / 2);
  await waitShown(page, 'Hud');
  const c = await bm(page, 'rectOf', 'PauseCover');
  await page.mouse.click(c.x + c.w / 2, c.y + c.h / 2);
  await waitHidden(page, 'PauseCover');
  // The desktop's keys: Space hits until coins come; P opens the fight menu and closes it.
  const end = Date.now() + 30000;
  while (number(await bm(page, 'textOf', 'CoinDisplay')) === 0 && Date.now() < end) {
    await page.keyboard.press('Space');
    await page.waitForTimeout(60);
  }
  expect(number(await bm(page, 'textOf', 'CoinDisplay')) > 0, 'Space never hit');
  await page.keyboard.press('KeyP');
  await waitShown(page, 'FightMenu');
  await page.keyboard.press('KeyP');
  await waitHidden(page, 'FightMenu');
  // The page losing the focus stands the fight still under its cover.
  if (await bm(page, 'isShown', 'PauseCover')) await page.mouse.click(c.x + c.w / 2, c.y + c.h / 2);
  await waitHidden(page, 'PauseCover');
  await page.evaluate(() => window.dispatchEvent(new Event('blur')));
  await waitShown(page, 'PauseCover');
  await context.close();
});

// ---- damaged saves ------------------------------------------------------------------------

await test('damaged records are kept aside, logged, and the game starts fresh', async () => {
  const { context, page, log } = await phone(360, 640);
  const garbage = 'A'.repeat(40) + '!not base64!';
  const foreign = btoa('x'.repeat(48));  // Base64 of a ciphertext made under no key of this device
  await context.addInitScript(([g, f]) => {
    if (sessionStorage.getItem('seeded')) return;
    sessionStorage.setItem('seeded', '1');
    localStorage.setItem('brawlmora.device-id', '0123456789abcdef0123456789abcdef');
    localStorage.setItem('brawlmora.int.playerClass', '1');
    localStorage.setItem('brawlmora.text.s', g);
    localStorage.setItem('brawlmora.text.p1', f);
  }, [garbage, foreign]);
  await page.goto(`${base}/?seed=3&nosw`);
  await waitShown(page, 'MainMenu');
  const st = await storage(page);
  expect(st['text.s.bad1'] === garbage, 'the damaged statistics were not kept aside');
  expect(st['text.p1.bad1'] === foreign, 'the foreign player record was not kept aside');
  expect(log.filter((l) => l.includes('Corrupt data')).length >= 2, `log: ${log.join(' | ')}`);
  expect(!log.some((l) => /abort|page error/i.test(l)), `the page failed: ${log.join(' | ')}`);
  await context.close();
});

// ---- quitting -----------------------------------------------------------------------------

await test('Quit closes the game with its progress saved, and a tap starts it again', async () => {
  const { context, page } = await phone(360, 640);
  await page.goto(`${base}/?seed=3&nosw`);
  await waitShown(page, 'MainMenu');
  await tap(page, 'MainMenu/QuitButton');
  await waitShown(page, 'PopupDialog');
  expect((await bm(page, 'textOf', 'PopupTitle')) === 'Save progress and exit?', 'no quit question');
  await tap(page, 'PopupButton2');
  await waitFor(page, () => getComputedStyle(document.getElementById('closed')).display !== 'none', null, 'the closed note');
  await shot(page, 'quit-closed.png');
  await page.waitForTimeout(600);
  await page.touchscreen.tap(180, 320);
  await waitShown(page, 'MainMenu');
  await context.close();
});

// ---- a store that refuses --------------------------------------------------------------------

await test('a refusing store is told once and the game plays on', async () => {
  const { context, page } = await phone(360, 640);
  await context.addInitScript(() => {
    Storage.prototype.setItem = function () {
      throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    };
  });
  await page.goto(`${base}/?seed=5&nosw`);
  await waitShown(page, 'MainMenu');
  // The first save (the chosen class, the first kill) fails; the game says so once, whenever
  // that is, and the fight goes on.
  let told = 0;
  const dismiss = async () => {
    if (!(await bm(page, 'isShown', 'PopupDialog'))) return;
    const text = await bm(page, 'textOf', 'PopupDesc');
    expect(/cannot be saved/.test(text), `the dialog says "${text}"`);
    if (++told === 1) await shot(page, 'refusing-store-notice.png');
    await tap(page, 'PopupButton1');
    await waitHidden(page, 'PopupDialog');
  };
  await dismiss();
  await tap(page, 'StoryButton');
  await waitShown(page, 'ClassMenu');
  await tap(page, 'WarriorButton');
  await waitFor(page, () => window.brawlmora.isShown('Hud') || window.brawlmora.isShown('PopupDialog'), null, 'the fight');
  await dismiss();
  const end = Date.now() + 30000;
  while (told === 0 && Date.now() < end) {
    if (await bm(page, 'isShown', 'PauseCover')) await tap(page, 'PauseCover');
    await tapUntilCoins(page, number(await bm(page, 'textOf', 'CoinDisplay')));
    await page.waitForTimeout(300);
    await dismiss();
  }
  expect(told === 1, 'never told');
  if (await bm(page, 'isShown', 'PauseCover')) await tap(page, 'PauseCover');
  await waitHidden(page, 'PauseCover');
  const before = number(await bm(page, 'textOf', 'CoinDisplay'));
  const after = await tapUntilCoins(page, before + 20);
  expect(after > before, 'the fight stopped');
  expect(!(await bm(page, 'isShown', 'PopupDialog')), 'told twice');
  await context.close();
});

// Notes in which of the player's events the page opens its picker, downloads and writes to the
// clipboard: Safari allows them only inside the event itself, not in a later frame.
const noteActs = () => {
  window.acts = {};
  const note = (what) => (window.acts[what] = window.event ? window.event.type : 'a later frame');
  const inputClick = HTMLInputElement.prototype.click;
  HTMLInputElement.prototype.click = function () {
    if (this.type === 'file') note('picker');
    return inputClick.call(this);
  };
  const anchorClick = HTMLAnchorElement.prototype.click;
  HTMLAnchorElement.prototype.click = function () {
    if (this.download) note('download');
    return anchorClick.call(this);
  };
  if (navigator.clipboard) {
    const write = navigator.clipboard.writeText.bind(navigator.clipboard);
    navigator.clipboard.writeText = (t) => (note('clipboard'), write(t));
  }
};

// ---- the whole save through the page's clipboard ------------------------------------------

await test('the settings screen copies the save to the clipboard, says why a text does not load, and takes a good one back', async () => {
  const { context, page } = await phone(360, 640, { hasTouch: true });
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: base });
  await context.addInitScript(noteActs);
  await page.goto(`${base}/?seed=4&nosw`);
  await waitShown(page, 'MainMenu');
  await page.bringToFront();
  await tap(page, 'SettingsButton');
  await waitShown(page, 'SettingsPanel');
  // The save box lies below the first screenful.
  await page.mouse.move(180, 300);
  for (let i = 0; i < 20; ++i) await page.mouse.wheel(0, 120);
  await page.waitForTimeout(300);
  await tap(page, 'ExportSaveButton');
  await waitShown(page, 'PopupDialog');
  expect((await bm(page, 'textOf', 'PopupTitle')) === 'Save exported', 'no export message');
  expect(/copied to the clipboard/.test(await bm(page, 'textOf', 'PopupDesc')), 'the message does not name the clipboard');
  const acts = await page.evaluate(() => window.acts);
  expect(acts.clipboard === 'pointerup', `the clipboard was written in ${acts.clipboard}`);
  await shot(page, 'save-exported.png');
  const exported = await page.evaluate(() => navigator.clipboard.readText());
  expect(/^Brawlmora save 1\n/.test(exported) && /\ncheck [0-9a-f]{32}\n$/.test(exported), `the clipboard holds "${exported.slice(0, 40)}"`);
  await tap(page, 'PopupButton1');
  await waitHidden(page, 'PopupDialog');

  const importing = async (text) => {
    await page.evaluate((t) => navigator.clipboard.writeText(t), text);
    await tap(page, 'ImportSaveButton');
    await waitFor(page, () => window.brawlmora.textOf('PopupTitle') === 'Import a save', null, 'the import question');
    await tap(page, 'PopupButton2');
    await waitFor(page, () => window.brawlmora.textOf('PopupTitle') !== 'Import a save', null, 'the clipboard read');
    return [await bm(page, 'textOf', 'PopupTitle'), await bm(page, 'textOf', 'PopupDesc')];
  };
  const before = await storage(page);
  let [title, desc] = await importing('Dear diary, today I beat the dragon.');
  expect(title === 'Save not loaded' && /not a Brawlmora save/.test(desc), `a garbage text gave "${title}: ${desc}"`);
  await tap(page, 'PopupButton1');
  await waitHidden(page, 'PopupDialog');
  expect(JSON.stringify(await storage(page)) === JSON.stringify(before), 'a refused text changed the storage');
  [title, desc] = await importing(exported);
  expect(title === 'Replace your save?', `a good text gave "${title}: ${desc}"`);
  await shot(page, 'save-replace-question.png');
  await tap(page, 'PopupButton2');
  await waitFor(page, () => window.brawlmora.textOf('PopupTitle') === 'Save imported', null, 'the import message');
  await tap(page, 'PopupButton1');
  await waitShown(page, 'MainMenu');
  await context.close();
});

// ---- the whole save as a file: downloaded, then picked on another device -----------------

// The settings screen, scrolled down to its save box.
async function openSaveBox(page) {
  await waitShown(page, 'SettingsPanel');
  await page.mouse.move(180, 300);
  for (let i = 0; i < 20; ++i) await page.mouse.wheel(0, 120);
  await page.waitForTimeout(300);
}
const dialog = async (page) => [await bm(page, 'textOf', 'PopupTitle'), await bm(page, 'textOf', 'PopupDesc')];
// Waits for a dialog other than the one titled `not` and says what it says.
async function nextDialog(page, not, what) {
  await waitFor(page, (t) => window.brawlmora.isShown('PopupDialog') && window.brawlmora.textOf('PopupTitle') !== t, not, what);
  return dialog(page);
}

await test('Export downloads the save as a file, and Import, File takes it back on another device through the page\'s picker', async () => {
  // This device: a phone on a page served over plain HTTP, which has no clipboard, with a
  // Warrior's Campaign under way, exported from the fight's menu.
  const a = await phone(360, 640);
  await a.context.addInitScript(() => delete Navigator.prototype.clipboard);
  await a.context.addInitScript(noteActs);
  await a.page.goto(`${base}/?seed=6&nosw`);
  await waitShown(a.page, 'MainMenu');
  await tap(a.page, 'StoryButton');
  await waitShown(a.page, 'ClassMenu');
  await tap(a.page, 'WarriorButton');
  await waitShown(a.page, 'Hud');
  await tap(a.page, 'MenuButton');
  await waitShown(a.page, 'FightMenu');
  await tap(a.page, 'FightSettingsButton');
  await openSaveBox(a.page);
  const downloading = a.page.waitForEvent('download', { timeout: 10000 });
  await tap(a.page, 'ExportSaveButton');
  const download = await downloading;
  const name = download.suggestedFilename();
  expect(/^brawlmora-save-\d{8}-\d{6}\.txt$/.test(name), `the download is named "${name}"`);
  const file = path.join(opts.out, name);
  await download.saveAs(file);
  const exported = fs.readFileSync(file, 'utf8');
  expect(/^Brawlmora save 1\n/.test(exported) && /\ncheck [0-9a-f]{32}\n$/.test(exported), `the file holds "${exported.slice(0, 40)}"`);
  let [title, desc] = await nextDialog(a.page, '', 'the export message');
  expect(title === 'Save exported' && desc.startsWith('The clipboard cannot be used. Your whole save was downloaded as the file') &&
         desc.includes(name), `the export says "${title}: ${desc}"`);
  const exportActs = await a.page.evaluate(() => window.acts);
  expect(exportActs.download === 'pointerup', `the download started in ${exportActs.download}`);
  await shot(a.page, 'save-downloaded.png');
  const deviceA = (await storage(a.page))['device-id'];
  await a.context.close();

  // Another device, where no class has played yet.
  const { context, page, log } = await phone(412, 915);
  await context.addInitScript(noteActs);
  await page.goto(`${base}/?seed=6&nosw`);
  await waitShown(page, 'MainMenu');
  await tap(page, 'SettingsButton');
  await openSaveBox(page);
  let asked = 0;
  const choose = async () => {
    const choosing = page.waitForEvent('filechooser', { timeout: 10000 });
    await tap(page, 'ImportSaveButton');
    [title, desc] = await nextDialog(page, '', 'the import question');
    expect(title === 'Import a save' && /File lets you choose a save file/.test(desc), `the import asks "${title}: ${desc}"`);
    if (!asked++) await shot(page, 'save-import-question.png');
    await tap(page, 'PopupButton1');  // File
    const chooser = await choosing;
    const acts = await page.evaluate(() => window.acts);
    expect(acts.picker === 'pointerup', `the picker opened in ${acts.picker}`);
    expect((await chooser.element().getAttribute('accept')) === '.txt,text/plain', 'the picker takes any file');
    return chooser;
  };
  const before = await storage(page);

  // A picker closed without a file leaves everything as it was.
  await (await choose()).setFiles([]);
  await page.waitForTimeout(500);
  expect(!(await bm(page, 'isShown', 'PopupDialog')), `a cancelled picker gave "${(await dialog(page)).join(': ')}"`);
  expect(JSON.stringify(await storage(page)) === JSON.stringify(before), 'a cancelled picker changed the storage');

  // A file that is no save, and one far too long (dropped on the page), are refused as a pasted text is.
  const junk = path.join(opts.out, 'not-a-save.txt');
  fs.writeFileSync(junk, 'Dear diary, today I beat the dragon.\n');
  await (await choose()).setFiles(junk);
  [title, desc] = await nextDialog(page, 'Import a save', 'the refusal of a file that is no save');
  expect(title === 'Save not loaded' && /not a Brawlmora save/.test(desc), `a file that is no save gave "${title}: ${desc}"`);
  await tap(page, 'PopupButton1');
  await waitHidden(page, 'PopupDialog');
  await page.evaluate(() => {
    const dt = new DataTransfer();
    dt.items.add(new File(['x'.repeat(1048577)], 'huge.txt', { type: 'text/plain' }));
    document.getElementById('game').dispatchEvent(new DragEvent('drop', { dataTransfer: dt, bubbles: true, cancelable: true }));
  });
  [title, desc] = await nextDialog(page, '', 'the refusal of a file too long');
  expect(title === 'Save not loaded' && /huge\.txt is far too long to be a save/.test(desc), `a file too long gave "${title}: ${desc}"`);
  await tap(page, 'PopupButton1');
  await waitHidden(page, 'PopupDialog');
  expect(JSON.stringify(await storage(page)) === JSON.stringify(before), 'a refused file changed the storage');

  // The downloaded file: the question names both saves, and Replace takes it.
  await (await choose()).setFiles(file);
  [title, desc] = await nextDialog(page, 'Import a save', 'the replace question');
  expect(title === 'Replace your save?', `the downloaded file gave "${title}: ${desc}"`);
  expect(/Your save: no class has played yet/.test(desc) && /The imported save: Warrior rank/.test(desc), `the question says "${desc}"`);
  await shot(page, 'save-file-replace-question.png');
  await tap(page, 'PopupButton2');
  [title, desc] = await nextDialog(page, 'Replace your save?', 'the import message');
  expect(title === 'Save imported', `Replace gave "${title}: ${desc}"`);
  await shot(page, 'save-file-imported.png');
  await tap(page, 'PopupButton1');
  // The Warrior's attempt goes on here, its record written under this device's key.
  await waitShown(page, 'Hud');
  const st = await storage(page);
  expect(st['device-id'] !== deviceA, 'both devices have the same identifier');
  expect(st['int.playerClass'] === '1', `class option ${st['int.playerClass']}`);
  const [p1] = unpack(st['device-id'], [st['text.p1']]);
  expect(!p1.error && p1.mo === '1', `the imported record: ${JSON.stringify(p1)}`);
  const errors = log.filter((l) => /error|abort/i.test(l));
  expect(errors.length === 0, errors.join(' | '));
  await context.close();
});

await test('a clipboard that refuses the write is not called a copy: the message says so, and the file is downloaded', async () => {
  const { context, page, log } = await phone(360, 640);
  // The browser takes the write and refuses it a moment later (no permission, the page not
  // focused).
  await context.addInitScript(() => {
    navigator.clipboard.writeText = () =>
      new Promise((resolve, reject) => setTimeout(() => reject(new DOMException('Write permission denied.', 'NotAllowedError')), 200));
  });
  await page.goto(`${base}/?seed=4&nosw`);
  await waitShown(page, 'MainMenu');
  await tap(page, 'SettingsButton');
  await openSaveBox(page);
  const downloading = page.waitForEvent('download', { timeout: 10000 });
  await tap(page, 'ExportSaveButton');
  const name = (await downloading).suggestedFilename();
  const [title, desc] = await nextDialog(page, '', 'the export message');
  expect(title === 'Save exported' && desc.startsWith('The clipboard refused the save. Your whole save was downloaded as the file') &&
         desc.includes(name), `the export says "${title}: ${desc}"`);
  expect(log.some((l) => /Cannot put the text on the clipboard: NotAllowedError/.test(l)), 'the refusal is not in the log');
  await shot(page, 'save-clipboard-refused.png');
  await context.close();
});

await test('Import offers to drop a save file on a desktop browser\'s page, and not on a phone\'s', async () => {
  const devices = [
    { what: 'a phone', options: { viewport: { width: 360, height: 640 }, hasTouch: true, isMobile: true, deviceScaleFactor: 2 }, drops: false },
    { what: 'a desktop', options: { viewport: { width: 1280, height: 800 } }, drops: true },
  ];
  for (const device of devices) {
    const context = await browser.newContext(device.options);
    const page = await context.newPage();
    const press = async (name) => {
      const r = await bm(page, 'rectOf', name);
      expect(r, `no ${name} on the page`);
      if (device.options.hasTouch) await page.touchscreen.tap(r.x + r.w / 2, r.y + r.h / 2);
      else await page.mouse.click(r.x + r.w / 2, r.y + r.h / 2);
    };
    await page.goto(`${base}/?seed=5&nosw`);
    await waitShown(page, 'MainMenu');
    await press('SettingsButton');
    await waitShown(page, 'SettingsPanel');
    const panel = await bm(page, 'rectOf', 'SettingsPanel');
    await page.mouse.move(panel.x + panel.w / 2, panel.y + panel.h / 2);
    for (let i = 0; i < 20; ++i) await page.mouse.wheel(0, 120);
    await page.waitForTimeout(300);
    await press('ImportSaveButton');
    const [title, desc] = await nextDialog(page, '', 'the import question');
    expect(title === 'Import a save', `Import gave "${title}: ${desc}"`);
    expect(/drop a save file/.test(desc) === device.drops, `on ${device.what} the import says "${desc}"`);
    await shot(page, `save-import-question-${device.drops ? 'desktop' : 'phone'}.png`);
    await context.close();
  }
});

// ---- home screen and offline start --------------------------------------------------------

await test('the manifest names the icons, and the page starts offline from its worker', async () => {
  const { context, page } = await phone(360, 640);
  await page.goto(`${base}/`);
  const manifest = await page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
  expect(manifest.display && manifest.orientation === 'portrait', 'not a portrait app');
  for (const icon of manifest.icons) {
    const ok = await page.evaluate(async (src) => (await fetch(src)).ok, icon.src);
    expect(ok, `icon ${icon.src} missing`);
  }
  await waitShown(page, 'MainMenu');
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
  });
  await waitFor(page, () => !!navigator.serviceWorker.controller || true, null, 'the worker');
  await context.setOffline(true);
  await page.reload();
  await waitShown(page, 'MainMenu');
  await shot(page, 'offline-main-menu.png');
  await context.close();
});

// ---- timings against a bare canvas page -------------------------------------------------

const median = (a) => {
  const s = [...a].sort((x, y) => x - y);
  return s.length ? s[Math.floor(s.length / 2)] : NaN;
};
const mean = (a) => a.reduce((x, y) => x + y, 0) / a.length;
const percentile = (a, p) => {
  const s = [...a].sort((x, y) => x - y);
  return s.length ? s[Math.min(s.length - 1, Math.floor(s.length * p))] : NaN;
};

await test('timings: first drawn frame and a busy fight against a bare page', async () => {
  const game = [];
  const bare = [];
  for (let i = 0; i < 3; ++i) {
    const a = await phone(360, 640);
    await a.page.goto(`${base}/?seed=3&nosw`);
    await waitFor(a.page, () => window.brawlmoraTimes && window.brawlmoraTimes.firstFrame > 0, null, 'the first frame');
    game.push(await a.page.evaluate(() => window.brawlmoraTimes.firstFrame));
    await a.context.close();
    const b = await phone(360, 640);
    await b.page.goto(`${base}/bare.html`);
    await waitFor(b.page, () => window.bareTimes.firstFrame > 0, null, 'the bare first frame');
    bare.push(await b.page.evaluate(() => window.bareTimes.firstFrame));
    await b.context.close();
  }
  figures.firstFrameMs = median(game);
  figures.bareFirstFrameMs = median(bare);
  figures.firstFrameRatio = figures.firstFrameMs / figures.bareFirstFrameMs;

  // A busy fight: ten taps a second on the monster, its coins and numbers flying.
  const { context, page } = await phone(360, 640);
  await page.goto(`${base}/?seed=7&nosw`);
  await waitShown(page, 'MainMenu');
  await tap(page, 'StoryButton');
  await waitShown(page, 'ClassMenu');
  await tap(page, 'WarriorButton');
  await waitShown(page, 'Hud');
  await tap(page, 'PauseCover');
  await waitHidden(page, 'PauseCover');
  await page.evaluate(() => {
    window.samples = [];
    let last = window.brawlmora.frames();
    const sample = () => {
      const n = window.brawlmora.frames();
      if (n !== last) window.samples.push(window.brawlmora.frameMs());
      last = n;
      if (window.sampling) requestAnimationFrame(sample);
    };
    window.sampling = true;
    requestAnimationFrame(sample);
  });
  const end = Date.now() + 5000;
  while (Date.now() < end) {
    const r = await bm(page, 'rectOf', 'Monster');
    if (r) await page.touchscreen.tap(r.x + r.w / 2, r.y + r.h * 0.6);
    await page.waitForTimeout(100);
  }
  const busy = await page.evaluate(() => {
    window.sampling = false;
    return window.samples;
  });
  await shot(page, 'busy-fight.png');
  await context.close();
  const b = await phone(360, 640);
  await b.page.goto(`${base}/bare.html`);
  await b.page.waitForTimeout(5000);
  const bareFrames = (await b.page.evaluate(() => window.bareTimes.frames)).slice(30);
  await b.context.close();
  expect(busy.length > 100, `only ${busy.length} frames drawn in the busy fight`);
  figures.busyFrames = busy.length;
  figures.busyFrameMsP50 = median(busy);
  figures.busyFrameMsP95 = percentile(busy, 0.95);
  figures.bareFrameMsP50 = median(bareFrames);
  figures.bareFrameMsP95 = percentile(bareFrames, 0.95);
  figures.frameRatioP50 = figures.busyFrameMsP50 / figures.bareFrameMsP50;
  // The page's clock counts in tenths of a millisecond; the means see below that step.
  figures.busyFrameMsMean = mean(busy);
  figures.bareFrameMsMean = mean(bareFrames);
  figures.frameRatioMean = figures.busyFrameMsMean / figures.bareFrameMsMean;
  fs.writeFileSync(path.join(opts.out, 'timings.json'), JSON.stringify(figures, null, 2) + '\n');
  console.log(
    `timings: first drawn frame ${figures.firstFrameMs.toFixed(0)} ms vs bare ${figures.bareFirstFrameMs.toFixed(0)} ms ` +
      `(${figures.firstFrameRatio.toFixed(2)}x); busy fight frame p50 ${figures.busyFrameMsP50.toFixed(3)} ms ` +
      `p95 ${figures.busyFrameMsP95.toFixed(3)} ms mean ${figures.busyFrameMsMean.toFixed(3)} ms vs bare ` +
      `p50 ${figures.bareFrameMsP50.toFixed(3)} ms mean ${figures.bareFrameMsMean.toFixed(3)} ms ` +
      `(p50 ${figures.frameRatioP50.toFixed(1)}x, mean ${figures.frameRatioMean.toFixed(1)}x)`
  );
});

await browser.close();
server.close();
console.log(`browser tests: screenshots in ${opts.out}`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
