// Once opened, the page works without a network: its service worker keeps what it fetched.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';

import {launchBrowser, serveSite} from './harness.mjs';

let site, browser;
before(async () => {
  site = await serveSite({serviceWorker: true});
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  site?.close();
});

test('a reload without a network runs the program again', async () => {
  const page = await browser.newPage();
  await page.goto(site.url);
  assert.ok(await page.evaluate(() => Promise.race([
    navigator.serviceWorker.ready.then(() => true),
    new Promise((resolve) => setTimeout(() => resolve(false), 10000)),
  ])), 'no service worker came into service');
  await page.waitForFunction(() => window.omniapp.firstFrameAt !== null);
  await page.setOfflineMode(true);
  await page.reload();
  // The program's first picture: the page, its script and the program came from the worker.
  await page.waitForFunction(() => window.omniapp?.firstFrameAt !== null, {timeout: 10000});
  assert.equal(await page.evaluate(() => document.getElementById('screen').width), 720);
  await page.close();
});
