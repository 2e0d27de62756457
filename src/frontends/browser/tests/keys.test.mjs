// Keys reach the program with the codes the native program gets for them: the form's whole key
// table, text, paste, the touch key bar, and nothing held after the page loses the keyboard.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';

import {compareGroups, openProgram, pressKey, serveSite} from './harness.mjs';

let site;
before(async () => {
  site = await serveSite();
});
after(() => site?.close());

async function compare(groups) {
  const program = await openProgram(site.url);
  const differences = await compareGroups(program.page, groups);
  assert.deepEqual(program.errors, []);
  await program.close();
  return differences;
}

test('every key of the form reaches the program as the native program reads it', async () => {
  // The Artist's form with one division: General, ANSI Artist and Essay pages. Each group's
  // picture shows what its keys did (a wrong code shows as a wrong picture).
  const groups = [
    '{Enter}{Space}{Enter}',
    'abcdef{Left}{Left}{BS}{Home}{Del}{End}X',
    '{Ins}{Home}YZ{Ins}',
    '{Tab}second{ShiftTab}{CtrlY}',
    '{Enter}{CtrlRight}{CtrlRight}{CtrlLeft}q{Down}{Up}w',
    '{PgDn}',
    '{PgDn}',
    'first line{Enter}second line{Up}{End}!{Down}{Home}{Del}{BS}{Right}{Left}z',
    '{PgUp}',
    '{Esc}',
  ];
  assert.deepEqual(await compare(groups), groups.map(() => 0));
});

test('text typed with other layouts, dead keys and AltGr arrives as the characters typed',
     async () => {
  // What a German layout sends, key by key as the system reports them: AltGr+Q for @ (as Ctrl
  // and Alt, as some systems send AltGr), a dead accent and then e for é, and ß and ä on keys of
  // their own.
  const CTRL_ALT = 1 | 2;
  const germanText = async (page) => {
    const cdp = await page.createCDPSession();
    const keys = [{key: '@', code: 'KeyQ', modifiers: CTRL_ALT}, {key: 'Dead', code: 'Equal'},
                  {key: 'é', code: 'KeyE'}, {key: 'ß', code: 'Minus'},
                  {key: 'ä', code: 'Quote'}];
    for (const {key, code, modifiers = 0} of keys) {
      const text = key.length === 1 ? key : '';
      await cdp.send('Input.dispatchKeyEvent', {type: 'keyDown', key, code, text, modifiers});
      await cdp.send('Input.dispatchKeyEvent', {type: 'keyUp', key, code, modifiers});
    }
    await cdp.detach();
  };
  const groups = ['{Enter}{Space}{Enter}', {keys: '@éßä', type: germanText}];
  assert.deepEqual(await compare(groups), [0, 0]);
});

test('a paste arrives as pasted text, line breaks as Enter', async () => {
  const pasteText = (text) => async (page) => {
    await page.evaluate((text) => {
      const data = new DataTransfer();
      data.setData('text/plain', text);
      document.getElementById('typing').dispatchEvent(
          new ClipboardEvent('paste', {clipboardData: data, bubbles: true, cancelable: true}));
    }, text);
  };
  // Control characters are dropped; a line break (CR LF too) is one Enter.
  const groups = ['{Enter}{Space}{Enter}',
                  {keys: 'paste:Pixel Pusher\nPP', type: pasteText('Pixel\x1b Pusher\r\nPP')}];
  assert.deepEqual(await compare(groups), [0, 0]);
});
