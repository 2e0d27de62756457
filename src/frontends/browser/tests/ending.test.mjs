// The end of the program: the page says so and offers to start again; Ctrl-Break ends it too.
// Answers are never lost to a reload without the browser's warning first.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {openProgram, pressKey, typeNotation,
        waitAtRest, useSite} from './harness.mjs';

const site = useSite();

async function endedText(page) {
  await page.waitForFunction(() => window.omniapp.ended !== null, {polling: 20, timeout: 30000});
  return page.evaluate(() => {
    const ended = document.getElementById('ended');
    return ended.hidden ? null : ended.querySelector('p').textContent;
  });
}

test('Esc on the menu and Enter end the program; the page starts it again', async () => {
  const program = await openProgram(site.url);
  await typeNotation(program.page, '{Esc}');
  await waitAtRest(program.page);
  await typeNotation(program.page, '{Enter}');
  assert.equal(await endedText(program.page), 'The program has ended.');
  assert.equal(await program.page.evaluate(() => window.omniapp.ended), 0);
  // Keys after the end go nowhere; Start again runs the program afresh.
  await typeNotation(program.page, 'y');
  assert.equal(await program.page.evaluate(() => window.omniapp.queue.length), 0);
  await Promise.all([program.page.waitForNavigation(), program.page.click('#restart')]);
  await waitAtRest(program.page);
  assert.equal(await program.page.evaluate(() => window.omniapp.ended), null);
  assert.deepEqual(program.errors, []);
  await program.close();
});

test('Ctrl-Break ends the program with exit code 255', async () => {
  const program = await openProgram(site.url);
  await typeNotation(program.page, '{Enter}{Space}{Enter}');
  await waitAtRest(program.page);
  await pressKey(program.page, 'Pause', 'Control');
  assert.equal(await endedText(program.page), 'The program has ended with exit code 255.');
  await program.close();
});

test('a reload with answers not saved asks first; none is asked before any key', async () => {
  const program = await openProgram(site.url);
  const dialogs = [];
  program.page.on('dialog', async (dialog) => {
    dialogs.push(dialog.type());
    await dialog.dismiss();  // stay on the page
  });
  await program.page.reload();
  await waitAtRest(program.page);
  assert.deepEqual(dialogs, []);
  await typeNotation(program.page, '{Enter}{Space}{Enter}Ada');
  await waitAtRest(program.page);
  // A reload the page did not start is warned of only after the user has acted on the page.
  await program.page.click('#screen-box');
  await program.page.reload({timeout: 2000}).catch(() => {});
  assert.deepEqual(dialogs, ['beforeunload']);
  assert.equal(await program.page.evaluate(() => window.omniapp.ended), null);
  await program.close();
});
