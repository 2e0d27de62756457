// Keys reach the program with the codes the native program gets for them: the form's whole key
// table, text, paste, the touch key bar, and nothing held after the page loses the keyboard.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {compareGroups, openProgram, typeNotation, useSite} from './harness.mjs';

const site = useSite();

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

// Clicks the key bar's buttons by their labels; text in braces is typed on the keyboard.
const tap = (...labels) => async (page) => {
  for (const label of labels) {
    if (label.startsWith('{')) {
      await typeNotation(page, label.slice(1, -1));
      continue;
    }
    const [button] =
        await page.$$(`xpath/.//div[@id="key-bar"]/button[normalize-space()="${label}"]`);
    await button.click();
  }
};

test('the touch key bar types its keys', async () => {
  const groups = [
    '{Enter}{Space}',
    {keys: '{Enter}', type: tap('Enter')},
    'abcd',
    {keys: '{Left}{Left}{Del}{Ins}x{Tab}y{ShiftTab}{Down}{Up}{Right}',
     type: tap('\u2190', '\u2190', 'Del', 'Ins', '{x}', 'Tab', '{y}', 'Shift+Tab', '\u2193', '\u2191',
               '\u2192')},
    {keys: '{PgDn}', type: tap('PgDn')},
    {keys: '{PgUp}', type: tap('PgUp')},
    {keys: '{Esc}', type: tap('Esc')},
  ];
  assert.deepEqual(await compare(groups), groups.map(() => 0));
});

test('nothing stays held once the page has lost the keyboard; a click gives it back',
     async () => {
  const groups = [
    '{Enter}{Space}{Enter}',
    {keys: 'x', type: async (page) => {
      // Alt goes down in the page, and up while another control has the keyboard.
      await page.keyboard.down('Alt');
      await page.focus('#fullscreen');
      await page.keyboard.up('Alt');
      // The key bar's Ctrl, latched for the next key, is let go too.
      await tap('Ctrl')(page);
      await page.focus('#fullscreen');
      await page.click('#screen-box');
      await typeNotation(page, 'x');
    }},
  ];
  assert.deepEqual(await compare(groups), [0, 0]);
});

test('the key bar\'s Ctrl, then a letter, types what the browser keeps for itself',
     async () => {
  // Ctrl+Y, as Ctrl+W would come: the field is cleared.
  const groups = ['{Enter}{Space}{Enter}', 'abc', {keys: '{CtrlY}', type: tap('Ctrl', '{y}')}];
  assert.deepEqual(await compare(groups), [0, 0, 0]);
});
