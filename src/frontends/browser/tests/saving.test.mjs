// F10 offers the application as a download: the file the native program writes for the same
// answers, byte for byte, named as the program names it; the thank-you screen says so.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {openProgram, referenceFiles, typeNotation, waitAtRest,
        waitForDownloads, useSite} from './harness.mjs';

const site = useSite();

test('the saved application is the native program\'s file, as a download', async () => {
  // The Programmer's form with two divisions, answers on every page, code page 437 text in
  // the essay, then F10.
  const groups = [
    '{Right}{Enter}{Space}{Down}{Down}{Space}{Enter}',
    'Pixel Pusher{Enter}PP{Enter}Ada Lovelace{Enter}555{Enter}0199{Enter}Zürich',
    '{PgDn}',
    'Assembler{Tab}Mode X{Enter}386',
    '{PgDn}',
    '{PgDn}',
    'Speed and size are my tools.{Enter}Straße ½ ÷ ±',
    '{F10}',
  ];
  const native = await referenceFiles(groups);
  assert.equal(native.size, 1);
  const program = await openProgram(site.url);
  assert.equal(await program.page.evaluate(() => window.omniapp.unsaved), false);
  for (const group of groups) {
    await typeNotation(program.page, group);
    await waitAtRest(program.page);
  }
  const downloads = await waitForDownloads(program.page, program.downloads);
  assert.deepEqual([...downloads.keys()], [...native.keys()]);
  const [name] = native.keys();
  assert.ok(downloads.get(name).equals(native.get(name)), 'the bytes differ');
  // Saved: leaving the page now asks nothing.
  assert.equal(await program.page.evaluate(() => window.omniapp.unsaved), false);
  assert.deepEqual(program.errors, []);
  await program.close();
});

test('"Save picture" saves the canvas as a 720x400 PNG', async () => {
  const program = await openProgram(site.url);
  await program.page.click('#save-picture');
  const downloads = await waitForDownloads(program.page, program.downloads);
  const [[name, bytes]] = [...downloads];
  assert.match(name, /^omniapp-\d{8}-\d{6}\.png$/);
  assert.equal(bytes.subarray(0, 8).toString('hex'), '89504e470d0a1a0a');
  assert.equal(bytes.subarray(16, 24).toString('hex'), '000002d000000190');
  await program.close();
});
