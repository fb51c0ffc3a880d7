// What the browser test's parts share: the tally of checks, a phone page, the
// way from the title to the menu, and waiting on the game's state.
import path from "node:path";
import { createRequire } from "node:module";
import { firstTouch, launchChromium, press, pressable, state } from "./page-probes.mjs";

const require = createRequire(path.join(process.cwd(), "package.json"));
const puppeteer = require("puppeteer-core");

/// The checks that failed so far, by every part of the test.
export const failures = [];
export const check = (ok, what) => {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures.push(what);
};
export const sleep = ms => new Promise(r => setTimeout(r, ms));

/// Headless Chromium on a profile folder of its own.
export const launch = profile => launchChromium(puppeteer, profile);

/// A page emulating a phone held upright, failing the test on any console error.
/// Its answers are kept in `page.answers` (url, status, headers, from the offline worker).
export async function phonePage(browser, ratio, errors) {
  const page = await browser.newPage();
  page.answers = [];
  page.logs = [];
  page.on("response", r =>
    page.answers.push({ url: r.url(), status: r.status(), headers: r.headers(), worker: r.fromServiceWorker() }));
  page.on("console", msg => page.logs.push(msg.text()));
  await page.setViewport({ width: 360, height: 640, deviceScaleFactor: ratio, isMobile: true, hasTouch: true });
  page.on("console", msg => {
    if (process.env.BRICKFIELD_WEB_VERBOSE || msg.type() !== "log") console.log(`page ${msg.type()}: ${msg.text()}`);
    if (msg.type() === "error") errors.push(msg.text());
  });
  page.on("pageerror", e => {
    console.log(`page exception: ${e}`);
    errors.push(String(e));
  });
  return page;
}

/// Polls the game's state until `test` holds; throws after `seconds`.
export async function waitFor(page, what, test, seconds) {
  const end = Date.now() + seconds * 1000;
  let s = null;
  while (Date.now() < end) {
    s = await state(page);
    if (test(s)) return s;
    await sleep(250);
  }
  throw new Error(`timed out waiting for ${what}; last state ${JSON.stringify(s)}`);
}

/// Opens the page: the game starts once its files are in, and a first touch opens the sound.
export async function open(page, url, coverShot) {
  const started = Date.now();
  await page.goto(url, { waitUntil: "load" });
  await page.waitForFunction(() => window.brickfieldLoaded === true, { timeout: 60000 });
  page.barWhenLoaded = await page.evaluate(() => document.getElementById("fill").style.width);
  if (coverShot) await page.screenshot({ path: coverShot });
  await firstTouch(page);
  return (Date.now() - started) / 1000;
}

/// Title -> menu, by the buttons' names; offers on the way (the daily bonus
/// and such) are turned down.
export async function toMenu(page) {
  const decline = /nothanks|close|later|cancel/i;
  let pressedPlay = false;
  const end = Date.now() + 60000;
  for (;;) {
    if (Date.now() > end) throw new Error(`no way to the menu; state ${JSON.stringify(await state(page))}`);
    const s = await state(page);
    const buttons = pressable(s);
    if (s.scene === "menu" && buttons.some(b => /stage0*1$/i.test(b))) break;
    const no = buttons.find(b => decline.test(b));
    const play = buttons.find(b => /^play/i.test(b));
    if (no) await press(page, no);
    else if (s.scene === "title" && play && !pressedPlay) pressedPlay = await press(page, play) === 1;
    await sleep(300);
  }
  check(pressedPlay, "title: pressed its play button");
}
