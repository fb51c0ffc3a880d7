// Rewarded videos in the browser build from a web ad network, against a fake
// of its Ad Placement API (fake-ad-placement.js): paid once when viewed,
// nothing when dismissed, silent and held while showing, and no fill or a
// script that never loads leaving the game playable.
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { loudness, press, pressable, state } from "./page-probes.mjs";
import { check, launch, open, phonePage, sleep, toMenu, waitFor } from "./phone-kit.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const fakeAdScript = readFileSync(path.join(here, "fake-ad-placement.js"), "utf8");

/// A fresh browser whose page gives the game a test publisher and the fake ad
/// network's script: served with `fill` (false: no ad to offer), or, with
/// `never`, a script request that is never answered.
async function withAdNetwork({ fill = true, never = false }, errors, body) {
  const profile = mkdtempSync(path.join(tmpdir(), "brickfield-chromium-"));
  const browser = await launch(profile);
  try {
    const page = await phonePage(browser, 2, errors);
    // The script's request reaches the test, not the offline worker.
    await page.setBypassServiceWorker(true);
    await page.setRequestInterception(true);
    page.on("request", r => {
      if (new URL(r.url()).pathname !== "/fake-ad-placement.js") return r.continue();
      if (!never) r.respond({ status: 200, contentType: "text/javascript", body: fakeAdScript });
    });
    await page.evaluateOnNewDocument(fill => {
      window.brickfieldAdTest = { client: "ca-pub-0000000000000000", script: "fake-ad-placement.js" };
      window.fakeAds = { fill };
    }, fill);
    await body(page);
  } finally {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

const playable = s => s.scene === "title" && pressable(s).some(b => /^play/i.test(b));
const captionAmount = text => Number(String(text || "").replace(/[^0-9]/g, ""));

/// Rewarded videos from a web ad network, against a fake of its Ad Placement API.
export async function adNetworkTest(url, shots) {
  const errors = [];
  const began = Date.now();
  await withAdNetwork({}, errors, async page => {
    await open(page, url);
    const title = await waitFor(page, "the title's play button", playable, 30);
    const configs = await page.evaluate(() => window.fakeAds.configs);
    check(configs.length > 0 && configs[0].preloadAdBreaks === "on" && configs[0].sound === "on",
      `the network configured to preload, with the game's sound (${JSON.stringify(configs)})`);
    // The daily bonus panel: its video comes from the network.
    await press(page, pressable(title).find(b => /^play/i.test(b)));
    // Pressable, with the amount drawn (the panel's button starts a frame after the panel shows).
    const bonusReady = s => pressable(s).includes("VideoButton") && captionAmount(s.ui.find(o => o.name === "BonusText")?.text) >= 5000;
    let s = await waitFor(page, "the bonus panel's video button", bonusReady, 10);
    const offered = captionAmount(s.ui.find(o => o.name === "BonusText").text);
    const before = s.coins;
    // The title's music, heard before the ad (on a loaded machine it may take a moment to come).
    await loudness(page);
    let heard = null;
    for (let i = 0; i < 12 && !(heard && heard.peak > 0.01); ++i) {
      await sleep(500);
      heard = await loudness(page);
    }
    check(await press(page, "VideoButton") === 1, "bonus: pressed VideoButton");
    const during = await state(page);
    await sleep(200);
    await loudness(page);
    await sleep(800);
    const quiet = await loudness(page);
    const still = await state(page);
    check(during.ad_held === 1 && still.frame === during.frame, `the game holds while the ad shows (frame ${during.frame} -> ${still.frame})`);
    check(heard && heard.peak > 0.01 && quiet && quiet.blocks > 0 && quiet.peak === 0,
      `silent while the ad shows (before: ${JSON.stringify(heard)}, during: ${JSON.stringify(quiet)})`);
    check(!(await press(page, "VideoButton")), "no press reaches the game under the ad");
    await page.evaluate(() => window.fakeAds.end("view"));
    s = await waitFor(page, "the menu after the bonus video", s => s.scene === "menu", 10);
    check(s.coins === before + offered && offered > 0, `a viewed bonus video paid the amount offered (${before} + ${offered} -> ${s.coins})`);
    // The menu's video: dismissed pays nothing, viewed pays once.
    if (!s.ui.some(o => o.name === "AdBtn")) await press(page, "MenuToggle");
    s = await waitFor(page, "the menu's video button", s => pressable(s).includes("AdBtn"), 10);
    const start = s.coins;
    check(await press(page, "AdBtn") === 1, "menu: pressed AdBtn");
    await waitFor(page, "the menu's ad", s => s.ad_held === 1, 5);
    await page.evaluate(() => window.fakeAds.end("dismiss"));
    await sleep(1500);
    s = await waitFor(page, "the video button after a dismissed ad", s => pressable(s).includes("AdBtn"), 10);
    check(s.coins === start, `a dismissed ad paid nothing (${start} -> ${s.coins})`);
    check(await press(page, "AdBtn") === 1, "menu: pressed AdBtn again");
    await waitFor(page, "the menu's second ad", s => s.ad_held === 1, 5);
    await page.evaluate(() => window.fakeAds.end("view"));
    await sleep(2000);
    s = await state(page);
    const bonus = captionAmount(s.ui.find(o => o.name === "AdText").text);
    check(bonus >= 10000 && s.coins === start + bonus, `a viewed ad paid its bonus once (${start} + ${bonus} -> ${s.coins})`);
    check(!pressable(s).includes("AdBtn"), "the video button is spent for this visit");
    check((await page.evaluate(() => window.fakeAds.shown)) === 3, "three ads shown, one per press");
    await page.screenshot({ path: path.join(shots, "web_ad_paid.png") });
  });
  // No fill: the buttons stay unpressable; the title goes on after its wait.
  await withAdNetwork({ fill: false }, errors, async page => {
    await open(page, url);
    await toMenu(page);
    if (!(await state(page)).ui.some(o => o.name === "AdBtn")) await press(page, "MenuToggle");
    await sleep(1500);
    const s = await state(page);
    const button = s.ui.find(o => o.name === "AdBtn");
    check(button && !button.pressable, `no ad to offer: the menu's video button cannot be pressed (${JSON.stringify(button)})`);
  });
  // A script that never arrives: the title's play button within its 5 s all the same.
  await withAdNetwork({ never: true }, errors, async page => {
    await open(page, url);
    const from = Date.now();
    const ready = await waitFor(page, "the title's play button", playable, 6.5).then(() => true, () => false);
    check(ready, `a script that never loads: play pressable after ${((Date.now() - from) / 1000).toFixed(1)} s`);
  });
  console.log(`figure: the ad network's checks took ${((Date.now() - began) / 1000).toFixed(1)} s`);
  check(errors.length === 0, `ads: no console errors${errors.length ? ": " + errors.slice(0, 5).join(" | ") : ""}`);
}
