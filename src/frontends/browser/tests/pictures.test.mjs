// The canvas shows dot for dot what the native renderer draws for the same keys.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {compareGroups, openProgram, recordFrameHashes, recordedFrameHashes,
        referenceFrames, typeNotation, waitAtRest, useSite} from './harness.mjs';

const site = useSite();

test('menu, check-list, form page and essay equal the native pictures', async () => {
  const program = await openProgram(site.url);
  // Each group once the slides of the one before have ended, as the native script types them.
  const groups = [
    '',  // the menu after the fade
    '{Right}{Enter}{Down}{Space}{Down}{Down}{Space}',  // a check-list
    '{Enter}',
    'Pixel Pusher{Enter}PP{Enter}Ada Lovelace{Enter}555{Enter}0199',  // a form page
    '{PgDn}',
    '{PgDn}',
    '{PgDn}',
    'I have written loaders since the first BBS I called: speed and size are my tools.',
  ];
  assert.deepEqual(await compareGroups(program.page, groups), groups.map(() => 0));
  assert.deepEqual(program.errors, []);
  await program.close();
});

test('every picture drawn during a slide is one the native display shows', async () => {
  const program = await openProgram(site.url);
  await typeNotation(program.page, '{Enter}{Space}{Enter}');
  await waitAtRest(program.page);
  await recordFrameHashes(program.page);
  await typeNotation(program.page, '{PgDn}');
  await waitAtRest(program.page);
  const drawn = await recordedFrameHashes(program.page);
  // The page before the key may still blink in the pictures recorded.
  const native = new Set([...await referenceFrames(['{Enter}{Space}{Enter}']),
                          ...await referenceFrames(['{Enter}{Space}{Enter}', '{PgDn}'])]);
  // The slide moves on every frame: its pictures are many, and all of them the native ones.
  assert.ok(new Set(drawn).size >= 10, `only ${new Set(drawn).size} pictures drawn`);
  // The picture of the frame the key arrives in may show the program's answer half begun (a
  // frame that starts between two of its register writes), as the native display shows it only
  // for some moments of the key's arrival: it is the first after the blinking of the page before
  // the key. Every other picture is one of the native ones.
  const unmatched = drawn.map((hash, index) => [hash, index]).filter(([hash]) => !native.has(hash));
  assert.ok(unmatched.length <= 1 && unmatched.every(([, index]) => index <= 2),
            `pictures not the native display's: ${JSON.stringify(unmatched)}`);
  await program.close();
});
