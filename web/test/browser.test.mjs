// The packed page in headless Chromium: it loads, starts, moves the figure as the native
// `play --headless` does, keeps progress across reloads, plays sound after a gesture and frames
// the room in every window shape. The builds it uses come from the environment (common.mjs).
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { decodePng, fromRoot, nativeRun, playwright, serveWeb, tempDataDir, webDir } from './common.mjs';

const chromiumPath = process.env.TD_CHROMIUM || '/usr/bin/chromium';
// Screenshots for a person to look at, kept out of the repository.
const shotDir = fromRoot(process.env.TD_WEB_TEST_OUT || 'build/web-test');
// The tests after the first share the machine; a slow one should not hold up the rest.
const together = Number(process.env.TD_WEB_TEST_CONCURRENCY || 4);
const arrows = { U: 'ArrowUp', D: 'ArrowDown', L: 'ArrowLeft', R: 'ArrowRight' };
const directions = { U: [0, -1], D: [0, 1], L: [-1, 0], R: [1, 0] };
const desktop = { viewport: { width: 1280, height: 720 } };
const phone = { deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const phonePortrait = { viewport: { width: 390, height: 844 }, ...phone };

let server;
let browser;

before(async () => {
  mkdirSync(shotDir, { recursive: true });
  server = await serveWeb(webDir);
  browser = await playwright().chromium.launch({ executablePath: chromiumPath, args: ['--no-sandbox'] });
});

after(async () => {
  await browser?.close();
  server?.close();
});

// Everything that went wrong on the page: errors in the console, uncaught exceptions and failed
// or refused requests. WebGL's driver notes and deprecation notices are warnings, not errors.
function watchProblems(page) {
  const problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console error: ${message.text()}`);
  });
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('requestfailed', (request) => problems.push(`request failed: ${request.url()} ${request.failure()?.errorText}`));
  page.on('response', (response) => {
    if (response.status() >= 400) problems.push(`HTTP ${response.status()}: ${response.url()}`);
  });
  return problems;
}

async function gameState(page) {
  return page.evaluate(() => window.tumbledown.state());
}

// Polls the game until `accept(state)` holds; the failure names the last state seen.
async function waitForState(page, accept, what, timeout = 30000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const state = await gameState(page);
    if (accept(state)) return state;
    if (Date.now() > deadline) assert.fail(`timed out waiting for ${what}; last state ${JSON.stringify(state)}`);
    await page.waitForTimeout(50);
  }
}

const atRest = (state) => state.scene === 'LevelScene' && state.atRest && state.player?.canMove === true;

// A figure at rest that stays so: a slide's end or a level's exit can look settled for a frame.
async function waitForRest(page, what, timeout = 30000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const first = await waitForState(page, atRest, what, Math.max(0, deadline - Date.now()));
    await page.waitForTimeout(150);
    const second = await gameState(page);
    if (atRest(second) && second.level === first.level &&
        JSON.stringify(second.player) === JSON.stringify(first.player)) return second;
  }
}

// Lets the game's loop run at least once, so each input event lands in a frame of its own.
async function nextFrame(page) {
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
}

async function openGame(context) {
  const page = await context.newPage();
  const problems = watchProblems(page);
  await page.goto(server.url);
  await waitForTitle(page);
  return { page, problems };
}

async function waitForTitle(page) {
  await page.waitForSelector('body.running', { state: 'attached', timeout: 30000 });
  await waitForState(page, (state) => state.scene === 'GameStart', 'the title');
}

async function startByKey(page) {
  await page.keyboard.press('Enter');
  return waitForRest(page, 'the first level after Enter');
}

// The figure and its room, as both the page and `play --headless` report them.
function where(state) {
  return { scene: state.scene, theme: state.theme, level: state.level, cell: state.player?.cell, floor: state.player?.floor };
}

// The catalogue entry of a theme (-1: the tourist list) and level: its map and par solution.
const catalogue = JSON.parse(readFileSync(fromRoot('assets/LevelThemeDatabase.json'), 'utf8'));
function mapOf(theme, level) {
  const list = theme === -1 ? catalogue._touristLevelDatabase : catalogue._levelDatabase[theme];
  const entry = list._levelData.find((candidate) => candidate.Level === level);
  return fromRoot(`assets/${entry.LevelTemplate}.tmj`);
}

async function parSwipes(theme, level) {
  const data = tempDataDir();
  try {
    const solved = await nativeRun(['--data-dir', data.path, 'solve', '--map', mapOf(theme, level), '--json']);
    assert.equal(solved.code, 0, solved.stderr);
    return JSON.parse(solved.stdout.trim().split('\n').pop()).swipes.split(',');
  } finally {
    data.remove();
  }
}

// The room's floor cells from its Tiled map; the game's cell y counts up from the bottom row.
function floorCells(mapPath) {
  const map = JSON.parse(readFileSync(mapPath, 'utf8'));
  const min = [Infinity, Infinity];
  const max = [-Infinity, -Infinity];
  for (const layer of map.layers) {
    if (layer.type !== 'tilelayer' || !/^Floor/.test(layer.name)) continue;
    layer.data.forEach((tile, i) => {
      if (!tile) return;
      const cell = [i % layer.width, map.height - 1 - Math.floor(i / layer.width)];
      for (const axis of [0, 1]) {
        min[axis] = Math.min(min[axis], cell[axis]);
        max[axis] = Math.max(max[axis], cell[axis]);
      }
    });
  }
  return { min, max };
}

// A cell's square on a screenshot (top-left origin), from where the state puts the room.
function cellRect(state, cells, cell) {
  const { room } = state;
  const size = (room.max[0] - room.min[0]) / (cells.max[0] - cells.min[0] + 1);
  const left = room.min[0] + (cell[0] - cells.min[0]) * size;
  const bottom = room.min[1] + (cell[1] - cells.min[1]) * size;
  return { x: Math.round(left), y: Math.round(room.screen[1] - bottom - size), w: Math.round(size), h: Math.round(size) };
}

// Mean absolute difference (0–255 over RGB) of two PNGs inside each rectangle.
function regionDifferences(pngA, pngB, rects) {
  const [one, two] = [decodePng(pngA), decodePng(pngB)];
  assert.deepEqual([one.width, one.height], [two.width, two.height], 'the pictures have the same size');
  return rects.map(({ x, y, w, h }) => {
    let sum = 0;
    for (let row = y; row < y + h; row++) {
      for (let column = x; column < x + w; column++) {
        const pixel = row * one.width + column;
        for (let c = 0; c < 3; c++) sum += Math.abs(one.data[pixel * one.channels + c] - two.data[pixel * two.channels + c]);
      }
    }
    return sum / (3 * w * h);
  });
}

// The same swipes through `play --headless` from the title: where the figure is at the start and
// after each swipe, and with `shots`, a picture of that size at each of those moments.
async function nativePlay(swipes, { shots } = {}) {
  const data = tempDataDir();
  try {
    const steps = ['tap:Title/TitleScreen/Start'];
    const pictures = [];
    const shoot = () => {
      if (!shots) return;
      pictures.push(join(data.path, `shot-${pictures.length}.png`));
      steps.push(`shot:${pictures.at(-1)}`);
    };
    shoot();
    for (const swipe of swipes) {
      steps.push(swipe);
      shoot();
    }
    const args = ['play', '--headless', '--data-dir', data.path, '--script', steps.join(',')];
    if (shots) args.push('--size', `${shots.width}x${shots.height}`);
    const played = await nativeRun(args);
    assert.equal(played.code, 0, played.stderr);
    const reports = played.stdout.trim().split('\n').map((line) => JSON.parse(line))
      .filter((report) => report.step && !report.input.startsWith('shot:'));
    assert.equal(reports.length, swipes.length + 1);
    return { states: reports.map(where), pictures: pictures.map((file) => readFileSync(file)) };
  } finally {
    data.remove();
  }
}

// One swipe made by `gesture`; the figure then rests where the native game put it.
async function swipeTo(page, gesture, expected, what) {
  await gesture();
  await page.waitForTimeout(150);
  const state = await waitForRest(page, what);
  assert.deepEqual(where(state), expected, what);
  return state;
}

// Where a drag starts: the room's middle, in CSS pixels from the top left.
async function roomMiddle(page) {
  const { room } = await gameState(page);
  const scale = await page.evaluate(() => window.devicePixelRatio);
  return { x: (room.min[0] + room.max[0]) / 2 / scale, y: (room.screen[1] - (room.min[1] + room.max[1]) / 2) / scale };
}

// SaveFile.json as IDBFS stored it in IndexedDB, or null.
async function storedSave(page) {
  return page.evaluate(() => new Promise((done, fail) => {
    const opening = indexedDB.open('/persist');
    opening.onerror = () => fail(opening.error);
    opening.onsuccess = () => {
      const db = opening.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) return done(null);
      const reading = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/persist/tumbledown/SaveFile.json');
      reading.onerror = () => fail(reading.error);
      reading.onsuccess = () => done(reading.result ? JSON.parse(new TextDecoder().decode(reading.result.contents)) : null);
    };
  }));
}

// Plays the level's par solution, then waits for the next level and for its save to be stored.
async function finishLevel(page, state) {
  for (const swipe of await parSwipes(state.theme, state.level)) {
    await page.keyboard.press(arrows[swipe]);
    await page.waitForTimeout(150);
    await waitForRest(page, `level ${state.level} after ${swipe}`);
  }
  const next = await waitForRest(page, 'the next level');
  assert.equal(next.level, state.level + 1);
  const deadline = Date.now() + 10000;
  while ((await storedSave(page))?.CurrentLevel !== next.level) {
    assert.ok(Date.now() < deadline, `the save of level ${next.level} never reached IndexedDB`);
    await page.waitForTimeout(100);
  }
  return next;
}

// Runs in the page before its own scripts: when the first frame was drawn (the first draw call
// on the canvas's WebGL context), when the game took over, what the loading bar said, and what
// each of the game's frames cost.
function watchLoading() {
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (...args) {
    const gl = getContext.apply(this, args);
    if (gl && !gl.firstFrameWatched && 'drawArrays' in gl) {
      gl.firstFrameWatched = true;
      for (const name of ['drawArrays', 'drawElements']) {
        const draw = gl[name].bind(gl);
        gl[name] = (...drawArgs) => {
          window.firstFrameMs ??= performance.now();
          return draw(...drawArgs);
        };
      }
    }
    return gl;
  };
  const requestFrame = window.requestAnimationFrame.bind(window);
  window.frameCosts = [];
  window.requestAnimationFrame = (callback) => requestFrame((time) => {
    const start = performance.now();
    try {
      callback(time);
    } finally {
      window.frameCosts.push(performance.now() - start);
    }
  });
  window.loadingSaid = [];
  addEventListener('DOMContentLoaded', () => {
    const status = document.getElementById('status');
    new MutationObserver(() => window.loadingSaid.push(status.textContent))
      .observe(status, { childList: true, characterData: true, subtree: true });
    new MutationObserver(() => {
      if (document.body.classList.contains('running')) window.runningMs ??= performance.now();
    }).observe(document.body, { attributes: true });
  });
}

const percentile = (values, share) => [...values].sort((a, b) => a - b)[Math.floor(share * (values.length - 1))];

// Alone, so that its timings are the page's own.
describe('loading', () => {
  test('the page loads with its bar, shows the title and draws soon, over at most 4 MB of gzip', async (t) => {
    const context = await browser.newContext(desktop);
    try {
      const page = await context.newPage();
      const problems = watchProblems(page);
      await page.addInitScript(watchLoading);
      const cdp = await context.newCDPSession(page);
      await cdp.send('Network.enable');
      const responses = new Map();
      const wire = new Map();
      cdp.on('Network.responseReceived', ({ requestId, response }) => responses.set(requestId, response));
      cdp.on('Network.loadingFinished', ({ requestId, encodedDataLength }) => {
        const response = responses.get(requestId);
        if (!response) return;
        const encoding = Object.entries(response.headers).find(([name]) => name.toLowerCase() === 'content-encoding')?.[1];
        wire.set(new URL(response.url).pathname.slice(1) || 'index.html', { bytes: encodedDataLength, encoding });
      });

      await page.goto(server.url);
      await waitForTitle(page);
      assert.equal(await page.isVisible('#loading'), false, 'the loading bar is gone once the game runs');
      await page.waitForFunction(() => window.firstFrameMs !== undefined, null, { timeout: 10000 });
      const loading = await page.evaluate(() => ({
        firstFrameMs: window.firstFrameMs, runningMs: window.runningMs, said: window.loadingSaid }));
      assert.ok(loading.said.some((text) => /^Loading [\d.]+ MB of [\d.]+ MB/.test(text)), `the bar counted: ${loading.said}`);
      await page.screenshot({ path: join(shotDir, 'title-1280x720.png') });

      for (const name of ['index.html', 'page.js', 'files.json', 'tumbledown.js', 'tumbledown.wasm', 'tumbledown.data']) {
        assert.ok(wire.has(name), `${name} was fetched`);
      }
      for (const name of ['tumbledown.js', 'tumbledown.wasm', 'tumbledown.data']) {
        assert.equal(wire.get(name).encoding, 'gzip', `${name} came gzip-encoded`);
      }
      const total = [...wire.values()].reduce((sum, { bytes }) => sum + bytes, 0);
      for (const [name, { bytes, encoding }] of wire) t.diagnostic(`over the wire: ${name} ${bytes} bytes${encoding ? ` (${encoding})` : ''}`);
      t.diagnostic(`over the wire in all: ${total} bytes`);
      t.diagnostic(`first frame ${loading.firstFrameMs.toFixed(0)} ms after navigation (the game running at ${loading.runningMs.toFixed(0)} ms)`);
      assert.ok(total <= 4e6, `${total} bytes over the wire`);

      // What a frame of the first level costs once the figure rests.
      await startByKey(page);
      const costs = await page.evaluate(async () => {
        window.frameCosts = [];
        const start = performance.now();
        await new Promise((done) => setTimeout(done, 2000));
        return { costs: window.frameCosts, seconds: (performance.now() - start) / 1000 };
      });
      assert.ok(costs.costs.length > 0, 'the game draws through requestAnimationFrame');
      t.diagnostic(`a level frame costs ${percentile(costs.costs, 0.5).toFixed(2)} ms (95th percentile ` +
        `${percentile(costs.costs, 0.95).toFixed(2)} ms), ${(costs.costs.length / costs.seconds).toFixed(0)} frames a second`);
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });
});

describe('playing', { concurrency: together }, () => {
  test('arrow keys slide the figure as play --headless does, and the picture shows it there', async (t) => {
    const swipes = ['U', 'L', 'R', 'D', 'L', 'U', 'R', 'D', 'R'];
    const native = await nativePlay(swipes, { shots: desktop.viewport });
    const context = await browser.newContext(desktop);
    try {
      const { page, problems } = await openGame(context);
      let state = await startByKey(page);
      assert.deepEqual(where(state), native.states[0], 'Enter on the title starts as the Start button does');
      const states = [state];
      const pictures = [await page.screenshot()];
      for (const [i, swipe] of swipes.entries()) {
        state = await swipeTo(page, () => page.keyboard.press(arrows[swipe]), native.states[i + 1], `swipe ${i + 1} (${swipe})`);
        states.push(state);
        pictures.push(await page.screenshot());
      }

      // Where the figure slid within a room, the page's picture of its cell and of the cell it
      // left is nearer the native picture after the swipe than the one before it. WebGL and the
      // native renderer differ in detail (and the figure idles), so nothing is pixel-exact.
      let compared = 0;
      for (let i = 1; i < states.length; i++) {
        const [before, now] = [states[i - 1], states[i]];
        if (before.level !== now.level || JSON.stringify(before.player.cell) === JSON.stringify(now.player.cell)) continue;
        const cells = floorCells(mapOf(now.theme, now.level));
        const rects = [cellRect(now, cells, now.player.cell), cellRect(now, cells, before.player.cell)];
        const toAfter = regionDifferences(pictures[i], native.pictures[i], rects);
        const toBefore = regionDifferences(pictures[i], native.pictures[i - 1], rects);
        t.diagnostic(`swipe ${i}: the page against native after ${toAfter.map((d) => d.toFixed(1))}, before ${toBefore.map((d) => d.toFixed(1))}`);
        for (const k of [0, 1]) {
          assert.ok(toAfter[k] < 0.75 * toBefore[k],
            `swipe ${i}: the ${k ? 'cell left' : "figure's cell"} ${JSON.stringify(rects[k])} looks as before the swipe`);
        }
        compared++;
      }
      assert.ok(compared >= 3, 'enough slides within a room to compare');
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });

  test('one tap starts the game, and touch swipes slide the figure as the arrow keys do', async () => {
    const swipes = ['L', 'R', 'D', 'R'];
    const native = await nativePlay(swipes);
    const context = await browser.newContext(phonePortrait);
    try {
      const { page, problems } = await openGame(context);
      // The title's Start button on this phone.
      await page.touchscreen.tap(195, 502);
      assert.deepEqual(where(await waitForRest(page, 'the first level after a tap')), native.states[0]);
      const cdp = await context.newCDPSession(page);
      const touch = (type, at) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: at ? [at] : [] });
      for (const [i, swipe] of swipes.entries()) {
        const from = await roomMiddle(page);
        const [dx, dy] = directions[swipe];
        await swipeTo(page, async () => {
          await touch('touchStart', from);
          for (let step = 1; step <= 4; step++) {
            await nextFrame(page);
            await touch('touchMove', { x: from.x + dx * 45 * step, y: from.y + dy * 45 * step });
          }
          await nextFrame(page);
          await touch('touchEnd');
        }, native.states[i + 1], `touch swipe ${i + 1} (${swipe})`);
      }
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });

  test('a mouse drag slides the figure as the arrow key does', async () => {
    const swipes = ['R', 'L', 'U', 'R', 'D'];
    const native = await nativePlay(swipes);
    const context = await browser.newContext(desktop);
    try {
      const { page, problems } = await openGame(context);
      assert.deepEqual(where(await startByKey(page)), native.states[0]);
      for (const [i, swipe] of swipes.entries()) {
        const from = await roomMiddle(page);
        const [dx, dy] = directions[swipe];
        await swipeTo(page, async () => {
          await page.mouse.move(from.x, from.y);
          await page.mouse.down();
          for (let step = 1; step <= 4; step++) {
            await nextFrame(page);
            await page.mouse.move(from.x + dx * 45 * step, from.y + dy * 45 * step);
          }
          await nextFrame(page);
          await page.mouse.up();
        }, native.states[i + 1], `mouse drag ${i + 1} (${swipe})`);
      }
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });

  test('a finished level survives a reload, and a page closed and opened again', async () => {
    const context = await browser.newContext(desktop);
    try {
      let { page, problems } = await openGame(context);
      let state = await startByKey(page);
      assert.equal(state.level, 1);
      await finishLevel(page, state);

      await page.reload();
      await waitForTitle(page);
      state = await startByKey(page);
      assert.equal(state.level, 2, 'the reloaded page goes on at level 2');
      await finishLevel(page, state);
      assert.deepEqual(problems, []);
      await page.close();

      ({ page, problems } = await openGame(context));
      state = await startByKey(page);
      assert.equal(state.level, 3, 'a page opened after the last one closed goes on at level 3');
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });

  test('sound is off before a gesture and reaches the audio output after a key', async () => {
    const context = await browser.newContext(desktop);
    try {
      const { page, problems } = await openGame(context);
      await page.waitForTimeout(500);
      const before = await page.evaluate(() => window.Module.SDL2?.audioContext?.state ?? 'none');
      assert.notEqual(before, 'running', 'no audio runs before a gesture');
      assert.deepEqual(problems, [], 'nothing complains before a gesture');

      await page.keyboard.press('Enter');
      await page.waitForFunction(() => window.Module.SDL2?.audio?.scriptProcessorNode, null, { timeout: 10000 });
      await page.evaluate(() => {
        // SDL fills each output buffer in the node's handler; look at what it wrote.
        const node = window.Module.SDL2.audio.scriptProcessorNode;
        const fill = node.onaudioprocess;
        window.heard = { buffers: 0, loud: 0, peak: 0 };
        node.onaudioprocess = (event) => {
          fill(event);
          let peak = 0;
          for (let c = 0; c < event.outputBuffer.numberOfChannels; c++) {
            for (const sample of event.outputBuffer.getChannelData(c)) peak = Math.max(peak, Math.abs(sample));
          }
          window.heard.buffers++;
          if (peak > 1e-3) window.heard.loud++;
          window.heard.peak = Math.max(window.heard.peak, peak);
        };
      });
      await page.waitForFunction(() => window.heard.loud >= 3, null, { timeout: 10000 })
        .catch(async () => assert.fail(`no sound reached the output: ${JSON.stringify(await page.evaluate(() => window.heard))}`));
      assert.equal(await page.evaluate(() => window.Module.SDL2.audioContext.state), 'running');
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });

  const shapes = [
    { name: 'portrait-390x844', ...phonePortrait, turned: { width: 844, height: 390 } },
    { name: 'landscape-844x390', viewport: { width: 844, height: 390 }, ...phone },
    { name: 'landscape-1280x720', viewport: { width: 1280, height: 720 } },
  ];

  // The game draws on the whole canvas at the window's device pixels, and the room lies on it.
  async function assertWholeRoom(page, viewport, scale) {
    const pixels = [Math.round(viewport.width * scale), Math.round(viewport.height * scale)];
    const state = await waitForState(page, (s) => atRest(s) && s.room?.screen[0] === pixels[0] && s.room?.screen[1] === pixels[1],
      `the room on a ${pixels.join('x')} canvas`);
    const canvas = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
    const { room } = state;
    assert.deepEqual(room.screen, canvas, 'the game draws on every pixel of the canvas');
    for (const axis of [0, 1]) {
      assert.ok(room.min[axis] >= 0 && room.max[axis] <= room.screen[axis], `the room ${JSON.stringify(room)} lies on the canvas`);
    }
  }

  for (const { name, turned, ...options } of shapes) {
    test(`a ${name} window shows the whole room${turned ? ', and still does once turned' : ''}`, async () => {
      const context = await browser.newContext(options);
      try {
        const { page, problems } = await openGame(context);
        await startByKey(page);
        const scale = options.deviceScaleFactor ?? 1;
        await assertWholeRoom(page, options.viewport, scale);
        await page.screenshot({ path: join(shotDir, `level-${name}.png`) });
        if (turned) {
          await page.setViewportSize(turned);
          await assertWholeRoom(page, turned, scale);
          await page.screenshot({ path: join(shotDir, `level-${name}-turned.png`) });
        }
        assert.deepEqual(problems, []);
      } finally {
        await context.close();
      }
    });
  }
});
