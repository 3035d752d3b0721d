// The command-line program built for node against the native one: the same words on both
// outputs and the same exit code for the same command, on the shipped catalogue.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { availableParallelism } from 'node:os';
import { join } from 'node:path';
import { decodePng, fromRoot, nativeRun, nodeRun, tempDataDir } from './common.mjs';

// Each node run is one busy core; more at once only queue.
const slots = Number(process.env.TD_WEB_TEST_CONCURRENCY || Math.min(8, availableParallelism()));
let busy = 0;
const waiting = [];
async function limited(work) {
  if (busy >= slots) await new Promise((go) => waiting.push(go));
  busy++;
  try {
    return await work();
  } finally {
    busy--;
    waiting.shift()?.();
  }
}

// Runs `args(dataDir)` through both programs, each with a data folder of its own; `look(dataDir,
// which)` reads the folder before it goes, its answer kept as `seen`.
async function both(args, { look } = {}) {
  const runOne = async (which, runner) => limited(async () => {
    const data = tempDataDir();
    try {
      const result = await runner(args(data.path));
      return { ...result, ...(look ? { seen: await look(data.path, which) } : {}) };
    } finally {
      data.remove();
    }
  });
  const [native, node] = await Promise.all([runOne('native', nativeRun), runOne('node', nodeRun)]);
  assert.equal(native.signal, null, `the native program was killed: ${native.stderr}`);
  assert.equal(node.signal, null, `the node program was killed: ${node.stderr}`);
  return { native, node };
}

// The same exit code and outputs once `normalise` has taken out what may differ.
function assertSame({ native, node }, what, normalise = (text) => text) {
  assert.deepEqual(
    { code: node.code, stdout: normalise(node.stdout), stderr: normalise(node.stderr) },
    { code: native.code, stdout: normalise(native.stdout), stderr: normalise(native.stderr) },
    what);
}

const levelLists = readdirSync(fromRoot('assets/levels'), { withFileTypes: true })
  .filter((entry) => entry.isDirectory() && entry.name !== 'test').map((entry) => entry.name).sort();
const shippedMaps = levelLists.flatMap((list) => readdirSync(fromRoot(`assets/levels/${list}`))
  .filter((name) => name.endsWith('.tmj')).sort().map((name) => `assets/levels/${list}/${name}`));
const testMaps = readdirSync(fromRoot('assets/levels/test')).filter((name) => name.endsWith('.tmj')).sort()
  .map((name) => `assets/levels/test/${name}`);

// How long a solve took is the machine's business.
const withoutSeconds = (text) => text.replace(/,"seconds":[\d.e+-]+/g, '');
const withoutTimings = (text) => text.replace(/ in [\d.]+ s$/gm, ' in … s');

const started = Date.now();

describe('the node program prints what the native one does', { concurrency: true }, () => {
  test('simulate, on every test map and a few shipped levels', async () => {
    // A tour that meets walls, lava, blocks, doors and coins wherever a map has them, and two
    // solutions, so that exits and coins are reached too.
    const tour = 'R,D,L,U,L,D,R,U,R,R,D,D,L';
    const cases = [
      ...testMaps.map((map) => ({ map, swipes: tour })),
      { map: 'assets/levels/test/lava_pits.tmj', swipes: 'R,D,L,D,L' },
      { map: 'assets/levels/test/two_coins.tmj', swipes: 'D,U,R,D' },
      { map: 'assets/levels/tourist/Tourist4.tmj', swipes: 'D,R,U,L,D,R' },
      { map: 'assets/levels/theme2/Forge12.tmj', swipes: tour },
    ];
    await Promise.all(cases.map(async ({ map, swipes }) => {
      const ran = await both((data) => ['--data-dir', data, 'simulate', '--map', map, '--swipes', swipes, '--json']);
      assert.equal(ran.native.code, 0, ran.native.stderr);
      assertSame(ran, `simulate ${map} ${swipes}`);
    }));
  });

  test('solve --json, on every shipped level', async () => {
    assert.ok(shippedMaps.length >= 40, `${shippedMaps.length} shipped maps`);
    await Promise.all(shippedMaps.map(async (map) => {
      const ran = await both((data) => ['--data-dir', data, 'solve', '--map', map, '--json']);
      assert.equal(ran.native.code, 0, `${map}: ${ran.native.stdout}`);
      assertSame(ran, `solve ${map}`, withoutSeconds);
    }));
  });

  test('solve --write-hint writes the same hint file', async () => {
    const ran = await both(
      (data) => ['--data-dir', data, 'solve', '--map', 'assets/levels/theme0/Meadow4.tmj', '--coins', '--write-hint', join(data, 'hint.json')],
      { look: (data) => readFileSync(join(data, 'hint.json'), 'utf8') });
    assert.equal(ran.native.code, 0, ran.native.stderr);
    assertSame(ran, 'solve --write-hint', withoutTimings);
    assert.equal(ran.node.seen, ran.native.seen);
  });

  test('validate --catalogue and --markdown', async () => {
    await Promise.all(['--catalogue', '--markdown'].map(async (flag) => {
      const ran = await both((data) => ['--data-dir', data, 'validate', flag]);
      assert.equal(ran.native.code, 0, ran.native.stdout);
      assertSame(ran, `validate ${flag}`, withoutTimings);
    }));
  });

  test('play --headless from the title through three levels, then again from the saved progress', async () => {
    // Swipes, an undo, the menu's Restart, a wait, a key and the level menu, over levels 1 to 3.
    const first = 'tap:Title/TitleScreen/Start,R,key:Z,D,R,D,tap:Menu/GameMenu/TopBar/Restart,wait:2,R,D,R,wait:1,' +
      'key:Down,L,key:Escape,key:Escape,U';
    const second = 'tap:Title/TitleScreen/Start,D,R';
    const ran = await both((data) => ['play', '--headless', '--data-dir', data, '--script', first],
      {
        look: async (data, which) => {
          const again = await (which === 'native' ? nativeRun : nodeRun)(['play', '--headless', '--data-dir', data, '--script', second]);
          return { code: again.code, stdout: again.stdout, stderr: again.stderr };
        },
      });
    assert.equal(ran.native.code, 0, ran.native.stderr);
    assert.match(ran.native.stdout, /"level":3/, 'the script reaches level 3');
    assertSame(ran, 'the first run');
    assert.deepEqual(ran.node.seen, ran.native.seen, 'the second run, from the saved progress');
    assert.match(ran.native.seen.stdout, /^\{"step":1,.*"level":3,/, 'the second run starts where the first stopped');
  });

  test('play --headless draws the same pictures', async () => {
    const script = (data) => `tap:Title/TitleScreen/Start,shot:${join(data, 'start.png')},R,D,wait:1,L,shot:${join(data, 'later.png')}`;
    const ran = await both((data) => ['play', '--headless', '--data-dir', data, '--size', '640x360', '--script', script(data)],
      { look: (data) => ['start.png', 'later.png'].map((name) => decodePng(readFileSync(join(data, name)))) });
    assert.equal(ran.native.code, 0, ran.native.stderr);
    for (const [i, picture] of ran.native.seen.entries()) {
      const other = ran.node.seen[i];
      assert.deepEqual([other.width, other.height], [picture.width, picture.height]);
      // Rounding may differ by a few steps (text's antialiasing by three); a wrong sprite, colour
      // or place differs by far more.
      let differing = 0;
      for (let p = 0; p < picture.width * picture.height; p++) {
        for (let c = 0; c < 3; c++) {
          if (Math.abs(picture.data[p * picture.channels + c] - other.data[p * other.channels + c]) > 8) {
            differing++;
            break;
          }
        }
      }
      assert.equal(differing, 0, `picture ${i + 1}: ${differing} pixels differ`);
    }
  });

  test('failures: the same message and exit code', async (t) => {
    const shared = tempDataDir();
    t.after(shared.remove);
    const broken = join(shared.path, 'broken.tmj');
    writeFileSync(broken, '{"width": 7, "height": ');
    const cases = [
      ['simulate', '--map', 'assets/levels/test/missing.tmj', '--swipes', 'R', '--json'],
      ['simulate', '--map', 'assets/levels/test/corridor.tmj', '--swipes', 'R,X', '--json'],
      ['solve', '--map', 'assets/levels/test/blocks.tmj', '--json'],
      ['solve', '--map', 'assets/levels/theme2/Forge12.tmj', '--json', '--max-states', '10'],
      ['solve', '--map', broken, '--json'],
      ['play', '--headless', '--script', 'tap:Title/TitleScreen/Start,D,bogus'],
      ['play', '--headless', '--script', 'tap:Title/TitleScreen/Nowhere'],
    ];
    await Promise.all(cases.map(async (args) => {
      const ran = await both((data) => ['--data-dir', data, ...args]);
      assert.notEqual(ran.native.code, 0, `${args.join(' ')} fails natively`);
      assertSame(ran, args.join(' '), withoutSeconds);
    }));
  });
});

test('how long the comparison took', (t) => {
  t.diagnostic(`${((Date.now() - started) / 1000).toFixed(1)} s for both programs, ${slots} runs at a time`);
});
