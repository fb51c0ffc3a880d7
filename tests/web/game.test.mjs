// Drives the browser build in headless Chromium with touch, as a phone would:
// title -> menu -> stage 1 played by the bot to its clear, progress kept over
// a reload, a finger drag steering the paddle, two fingers at once, no console
// errors; the files sent precompressed, the wasm compiled as it streams in, the
// CJK faces fetched only for a player who needs them and kept by the offline
// worker; rewarded videos from a web ad network, against a fake of its API
// (ad-network.mjs). Usage: node game.test.mjs SITE_DIR SCREENSHOT_DIR [--figures | --ads]
import { mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { adNetworkTest } from "./ad-network.mjs";
import { firstTouch, loudness, press, pressable, serveSite, state } from "./page-probes.mjs";
import { check, failures, launch, open, phonePage, sleep, toMenu, waitFor } from "./phone-kit.mjs";
import { touchFaults, touchTargets } from "./touch-areas.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, "../..");
const [site, shots] = process.argv.slice(2);
const figuresOnly = process.argv.includes("--figures");
const adsOnly = process.argv.includes("--ads");
if (!site || !shots) {
  console.error("usage: node game.test.mjs SITE_DIR SCREENSHOT_DIR [--figures]");
  process.exit(2);
}

mkdirSync(shots, { recursive: true });
const serve = () => serveSite(root, site);

const cjkFile = "NotoSansCJK-Bold.ttc";

const fetchedCjk = page => page.answers.filter(a => a.url.endsWith("/" + cjkFile));
const cjkPlaced = page => page.evaluate(f => { try { return FS.stat("/fonts/cjk/" + f).size > 0; } catch (e) { return false; } }, cjkFile);

/// Title -> menu -> stage 1.
async function toStageOne(page) {
  await toMenu(page);
  await page.screenshot({ path: path.join(shots, "web_menu.png") });
  const s = await state(page);
  const stage = pressable(s).find(b => /stage0*1$/i.test(b));
  check(await press(page, stage) === 1, `menu: pressed ${stage}`);
  return waitFor(page, "stage 1", s => s.scene === "Play" && s.slider, 30);
}

/// A CSS point of the page for a point of the 1080 x 1920 canvas (from the bottom-left).
function cssPoint(x, y) {
  return { x: (x / 1080) * 360, y: (1 - y / 1920) * 640 };
}

async function touch(client, type, points) {
  await client.send("Input.dispatchTouchEvent", {
    type,
    touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: p.id ?? i, radiusX: 4, radiusY: 4, force: 1 })),
  });
}

async function mainTest(url) {
  const profile = mkdtempSync(path.join(tmpdir(), "brickfield-chromium-"));
  const errors = [];
  let browser = await launch(profile);
  try {
    let page = await phonePage(browser, 2, errors);
    // A fixed step per frame: the bot plays as it does in the simulator however slowly frames
    // come on a busy machine (with the frame's own time it misses the ball when frames are late).
    const toTitle = await open(page, `${url}?autoplay&seed=1&fixed-step`, path.join(shots, "web_starting.png"));
    console.log(`figure: navigation to title ${toTitle.toFixed(1)} s`);
    check(page.barWhenLoaded === "100%", `the loading bar counted every byte (${page.barWhenLoaded} once loaded)`);
    // Sent as the build compressed them, with the types the browser needs to compile as it loads.
    for (const name of ["brickfield.wasm", "brickfield.js", "brickfield.data", ""]) {
      const a = page.answers.find(r => new URL(r.url).pathname === "/" + name);
      const coding = a && a.headers["content-encoding"];
      check(a && a.status === 200 && (coding === "br" || coding === "gzip"),
        `${name || "the page"} sent compressed (${a ? `${a.status} ${coding}` : "not fetched"})`);
    }
    const wasmType = page.answers.find(r => r.url.endsWith("/brickfield.wasm"))?.headers["content-type"];
    check(wasmType === "application/wasm", `the wasm sent as application/wasm (${wasmType})`);
    check(!page.logs.some(l => /streaming compile unavailable/.test(l)), "the wasm compiled as it streamed in");
    await waitFor(page, "the title", s => s.scene === "title", 30);
    await sleep(1000);
    await page.screenshot({ path: path.join(shots, "web_title.png") });
    const first = await state(page);
    check(first.drawable[0] === 720 && first.drawable[1] === 1280, `canvas at the device pixels (${first.drawable})`);
    check(first.notice === "", `no save notice (${first.notice})`);
    checkFingertips(first, "title");

    await toStageOne(page);
    await sleep(3000);
    await page.screenshot({ path: path.join(shots, "web_play.png") });
    const cleared = await waitFor(page, "the clear of stage 1", s => s.clear === 1, 480);
    check(cleared.cleared >= 1, `stage 1 cleared (progress ${cleared.cleared})`);
    await sleep(1500);
    await page.screenshot({ path: path.join(shots, "web_clear.png") });
    check(cleared.commits > 0, `the save was committed (${cleared.commits} commits)`);
    check(fetchedCjk(page).length === 0, "an English player never fetched the CJK faces");
    // The copy to IndexedDB runs after each commit; give the last one a moment.
    await sleep(1500);

    // A reload, then a browser closed and opened again on the same profile: the progress stays.
    await page.reload({ waitUntil: "load" });
    await firstTouch(page);
    let again = await state(page);
    check(again.cleared >= 1, `progress kept over a reload (${again.cleared})`);
    await page.close();
    await browser.close();

    // Opened again with no network: the offline worker has the files.
    browser = await launch(profile);
    page = await phonePage(browser, 2, errors);
    await page.setOfflineMode(true);
    // The phone's motor, as the page sees it: every buzz asked for is kept.
    await page.evaluateOnNewDocument(() => {
      window.brickfieldBuzzes = [];
      navigator.vibrate = ms => (window.brickfieldBuzzes.push(ms), true);
    });
    await open(page, url);
    again = await state(page);
    check(again.cleared >= 1, `progress kept over a browser restart, offline (${again.cleared})`);

    // Steering by finger, without the bot.
    const play = await toStageOne(page);
    checkFingertips(play, "stage");
    const client = await page.createCDPSession();
    const [sx, sy, sw, sh] = play.slider;
    const from = cssPoint(sx + sw * 0.5, sy + sh * 0.5);
    const to = cssPoint(sx + sw * 0.9, sy + sh * 0.5);
    const before = (await state(page)).paddle;
    await touch(client, "touchStart", [{ ...from, id: 1 }]);
    for (let i = 1; i <= 10; ++i)
      await touch(client, "touchMove", [{ x: from.x + ((to.x - from.x) * i) / 10, y: from.y, id: 1 }]);
    await sleep(300);
    // A second finger comes down while the first still holds the slider.
    await touch(client, "touchStart", [{ ...to, id: 1 }, { x: 180, y: 200, id: 2 }]);
    await sleep(200);
    const held = await state(page);
    await touch(client, "touchEnd", []);
    check(held.paddle > before + 1, `a finger drag moved the paddle (${before.toFixed(2)} -> ${held.paddle.toFixed(2)})`);
    check(held.fingers === 2, `two fingers followed at once (${held.fingers})`);
    await page.screenshot({ path: path.join(shots, "web_drag.png") });

    // The page hidden (another app, the home screen): the stage pauses, and the save is written.
    const visibility = hidden => page.evaluate(h => {
      Object.defineProperty(document, "hidden", { value: h, configurable: true });
      Object.defineProperty(document, "visibilityState", { value: h ? "hidden" : "visible", configurable: true });
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
    // The page hidden (another app, the home screen): the game stands still; back
    // on the page the pause overlay is up, and Resume counts in 3-2-1.
    await loudness(page);
    await sleep(500);
    const playing = await loudness(page);
    check(playing && playing.blocks > 0 && playing.peak > 0.01, `the stage is heard (peak ${playing && playing.peak.toFixed(3)})`);
    await visibility(true);
    const away = await state(page);
    await sleep(200); // what the device had queued plays out
    await loudness(page);
    await sleep(800);
    const hidden = await loudness(page);
    check((await state(page)).frame === away.frame && away.held === 1, "the game holds while the page is hidden");
    check(hidden && hidden.blocks > 0 && hidden.peak === 0,
      `silence while the page is hidden (peak ${hidden && hidden.peak}, ${hidden && hidden.blocks} blocks)`);
    await visibility(false);
    await sleep(300);
    check((await state(page)).held === 1, "back on the page: the stage waits under its pause overlay");
    await page.screenshot({ path: path.join(shots, "web_back_paused.png") });
    check(await press(page, "ResumeBtn"), "Resume on the overlay the hidden page opened");
    await sleep(300);
    // Paused before the ball was in play, Resume goes back into the start countdown instead.
    const resumed = await state(page);
    check(resumed.held === 1 || resumed.ui.some(o => /^(3|2|1|Go!)$/.test(o.text || "")),
      "resumed: the stage counts in");
    await page.screenshot({ path: path.join(shots, "web_count_in.png") });
    await loudness(page);
    await sleep(500);
    const back = await loudness(page);
    check(back && back.peak > 0.01, `heard again on the page (peak ${back && back.peak.toFixed(3)})`);
    await waitFor(page, "play to go on", s => s.held === 0, 10);

    // A finger keeps the paddle on the side away from the ball (left alone, a ball
    // can bounce off a still paddle for minutes): the ball is lost, and the phone buzzes for it.
    {
      const [lx, ly, lw, lh] = (await state(page)).slider;
      const side = f => cssPoint(lx + lw * f, ly + lh * 0.5);
      await touch(client, "touchStart", [{ ...side(0.5), id: 1 }]);
      const end = Date.now() + 90000;
      let buzzed = false;
      while (!buzzed && Date.now() < end) {
        const s = await state(page);
        await touch(client, "touchMove", [{ ...side(s.ball !== null && s.ball > 0 ? 0.02 : 0.98), id: 1 }]);
        await sleep(200);
        buzzed = await page.evaluate(() => window.brickfieldBuzzes.includes(60));
      }
      await touch(client, "touchEnd", []);
      check(buzzed, `a lost ball buzzed (${await page.evaluate(() => window.brickfieldBuzzes.join(","))} ms)`);
    }

    // The browser's storage refuses the copies (quota, storage cleared): the
    // player is told, the game copies again by itself, and says so once one is taken.
    // Paused, so that nothing new is written that would make a copy anyway.
    {
      check(await press(page, "PauseBtn"), "paused for the storage check");
      await page.evaluate(() => {
        window.brickfieldSyncfs = FS.syncfs;
        FS.syncfs = (populate, done) => (typeof populate === "function" ? populate : done)(new Error("quota"));
        Module._bf_sync_save();
      });
      const told = await waitFor(page, "the save notice", s => s.notice !== "", 10).catch(() => null);
      check(told && /cannot be saved/.test(told.notice), `storage refused: the player is told (${told && told.notice})`);
      await page.evaluate(() => (FS.syncfs = window.brickfieldSyncfs));
      const back = await waitFor(page, "saving works again", s => /works again/.test(s.notice), 10).catch(() => null);
      check(back, `storage back: copied again and the player is told (${back && back.notice})`);
      await press(page, "ResumeBtn");
    }

    // A second tab on the same save: told at once, and nothing it does is kept.
    {
      const second = await phonePage(browser, 2, errors);
      await open(second, url);
      const s = await waitFor(second, "the title in a second tab", s => s.scene === "title", 30);
      check(/already open/.test(s.notice), `a second tab: the player is told (${s.notice})`);
      await sleep(1000);
      const later = await state(second);
      check(later.commits === 0 && /already open/.test(later.notice), `a second tab commits nothing (${later.commits})`);
      await second.close();
      const shown = (await state(page)).notice;
      check(!/already open/.test(shown), `the first tab plays on, not told it is the second (${shown})`);
    }

    // Landscape: the portrait canvas letterboxed in the middle.
    await page.setViewport({ width: 800, height: 400, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
    await sleep(800);
    await page.screenshot({ path: path.join(shots, "web_landscape.png") });
  } finally {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  }
  // A browser that keeps nothing for the page (private mode): the player is told and plays on.
  {
    const profile = mkdtempSync(path.join(tmpdir(), "brickfield-chromium-"));
    const browser = await launch(profile);
    try {
      const page = await phonePage(browser, 2, errors);
      await page.evaluateOnNewDocument(() => Object.defineProperty(window, "indexedDB", { value: undefined }));
      await open(page, url);
      const s = await waitFor(page, "the title", s => s.scene === "title", 30);
      check(s.notice !== "", `no storage: the player is told (${s.notice})`);
      await sleep(500);
      await page.screenshot({ path: path.join(shots, "web_no_storage.png") });
    } finally {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    }
  }
  // The privacy policy is a page shipped beside the game's: a tap on the privacy
  // button opens it (a tap, since a browser opens a page only for a gesture).
  {
    const profile = mkdtempSync(path.join(tmpdir(), "brickfield-chromium-"));
    const browser = await launch(profile);
    try {
      const page = await phonePage(browser, 2, errors);
      await open(page, url);
      await toMenu(page);
      check(await press(page, "MenuToggle") === 1, "menu: the menu's buttons shown");
      await sleep(300);
      check(await press(page, "GameInfoBtn") === 1, "menu: how to play opened");
      await sleep(300);
      const opened = browser.waitForTarget(t => t.url().endsWith("/privacy.html"), { timeout: 15000 });
      const button = cssPoint(540, 0.2 * 1920); // where the menu lays the privacy button out
      await page.touchscreen.tap(button.x, button.y);
      const policy = await (await opened).page();
      await policy.waitForFunction(() => document.readyState === "complete", { timeout: 15000 });
      const text = await policy.evaluate(() => document.body.innerText);
      check(/sends nothing/.test(text) && /boss_stage_1/.test(text), "the privacy button opened the shipped policy");
    } finally {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    }
  }
  // A phone at ratio 3: the canvas takes every device pixel, so the text is as
  // sharp as the screen; the field alone is drawn smaller and scaled up.
  {
    const profile = mkdtempSync(path.join(tmpdir(), "brickfield-chromium-"));
    const browser = await launch(profile);
    try {
      const page = await phonePage(browser, 3, errors);
      await open(page, url);
      const s = await waitFor(page, "the title", s => s.scene === "title", 30);
      check(s.drawable[0] === 1080 && s.drawable[1] === 1920, `ratio 3: the canvas at the device pixels (${s.drawable})`);
      await sleep(1000);
      // The tagline and the logo's blocks behind it, at the screen's own pixels.
      await page.screenshot({ path: path.join(shots, "web_ratio3_text.png"), clip: { x: 20, y: 190, width: 320, height: 110 } });
    } finally {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    }
  }
  check(errors.length === 0, `no console errors${errors.length ? ": " + errors.slice(0, 5).join(" | ") : ""}`);
}

/// The CJK faces: not fetched while an English player looks at the language
/// picker (its names come with the first package), fetched once Japanese is
/// chosen, then kept by the offline worker for the next, offline, visit.
/// Every pressable control of state `s` a fingertip (44 CSS px on the 360 x 640 page) inside the safe area.
function checkFingertips(s, screen) {
  const targets = touchTargets(s, 360, 640);
  const faults = touchFaults(targets);
  check(targets.length > 0 && faults.length === 0,
    `${screen}: ${targets.length} touch areas of 44 CSS px or more inside the safe area ${faults.join(", ")}`);
}

/// The shop with the cut-outs of a phone (CSS px): its rows, buttons and the header keep inside them.
async function safeAreaTest(url) {
  const profile = mkdtempSync(path.join(tmpdir(), "brickfield-chromium-"));
  const errors = [];
  const browser = await launch(profile);
  try {
    const page = await phonePage(browser, 2, errors);
    await open(page, `${url}?scene=menu&seed=1&safe-area=40,30,40,23`);
    // With no coins the shop's BUY buttons are shown but not pressable: wait for them to be on view.
    const onView = (s, name) => s.ui.some(o => o.name === name && o.control);
    for (const [name, next] of [["MenuToggle", "BuyItemBtn"], ["BuyItemBtn", "HPBuyBtn"]]) {
      await waitFor(page, name, s => pressable(s).includes(name), 30);
      await press(page, name);
      await waitFor(page, next, s => onView(s, next), 10);
    }
    await sleep(800);
    const shop = await state(page);
    check(JSON.stringify(shop.insets) === "[120,90,120,69]", `the page's cut-outs reach the game (${shop.insets})`);
    checkFingertips(shop, "shop with cut-outs");
    await page.screenshot({ path: path.join(shots, "web_shop_insets.png") });
    check(errors.length === 0, `no page errors with cut-outs (${errors.slice(0, 3).join(" | ")})`);
  } finally {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

async function cjkTest(url) {
  const profile = mkdtempSync(path.join(tmpdir(), "brickfield-chromium-"));
  const errors = [];
  let browser = await launch(profile);
  try {
    let page = await phonePage(browser, 2, errors);
    await open(page, `${url}?language=en`);
    await waitFor(page, "the title", s => s.scene === "title", 30);
    const settings = pressable(await state(page)).find(b => /^setting/i.test(b));
    check(settings && await press(page, settings) === 1, `title: pressed ${settings}`);
    await waitFor(page, "the language picker", s => pressable(s).includes("ToggleJa"), 10);
    await sleep(1500);
    await page.screenshot({ path: path.join(shots, "web_picker_en.png") });
    check(fetchedCjk(page).length === 0, "the language picker's names drawn without the CJK faces");
    check(await press(page, "ToggleJa") === 1, "settings: pressed ToggleJa");
    await sleep(300);
    check(await press(page, "ConfirmButton") === 1, "settings: pressed ConfirmButton");
    await page.waitForFunction(f => { try { return FS.stat("/fonts/cjk/" + f).size > 0; } catch (e) { return false; } },
      { timeout: 30000 }, cjkFile).catch(() => {});
    const got = fetchedCjk(page);
    check(got.length === 1 && got[0].status === 200 && got[0].headers["content-encoding"] === "br",
      `Japanese chosen: the CJK faces fetched once, compressed (${got.map(a => a.status + " " + a.headers["content-encoding"])})`);
    check(await cjkPlaced(page), "the CJK faces handed to the game");
    await sleep(1000);
    await page.screenshot({ path: path.join(shots, "web_picker_ja.png") });
    // Kept by the worker once fetched: wait for its copy, then come back with no network.
    const kept = await page.evaluate(f => navigator.serviceWorker.ready.then(() => new Promise(done => {
      const end = Date.now() + 20000;
      const look = () => caches.keys().then(keys => Promise.all(keys.map(k => caches.open(k).then(c => c.match(f)))))
        .then(hits => (hits.some(Boolean) ? done(true) : Date.now() > end ? done(false) : setTimeout(look, 200)));
      look();
    })), cjkFile);
    check(kept, "the offline worker keeps the CJK faces");
    await page.close();
    await browser.close();
    browser = await launch(profile);
    page = await phonePage(browser, 2, errors);
    await page.setOfflineMode(true);
    await open(page, url);
    await waitFor(page, "the title", s => s.scene === "title", 30);
    const again = fetchedCjk(page);
    check(again.length === 1 && again[0].worker, `offline: the CJK faces came from the worker (${again.map(a => a.status)})`);
    check(await cjkPlaced(page), "offline: the CJK faces handed to the game");
    await sleep(1000);
    await page.screenshot({ path: path.join(shots, "web_title_ja_offline.png") });
  } finally {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  }
  check(errors.length === 0, `CJK: no console errors${errors.length ? ": " + errors.slice(0, 5).join(" | ") : ""}`);
}

/// Frame time on the heaviest stages, played by the bot for ten seconds.
async function figures(url) {
  for (const ratio of [2, 3]) {
    for (const stage of [48, 50]) {
      const profile = mkdtempSync(path.join(tmpdir(), "brickfield-chromium-"));
      const browser = await launch(profile);
      try {
        const page = await phonePage(browser, ratio, []);
        await open(page, `${url}?autoplay&seed=1&frame-stats&stage=${stage}`);
        await sleep(6000);
        // The time between shown frames, drawing in the GPU process included.
        const gaps = await page.evaluate(() => new Promise(done => {
          const times = [];
          const tick = t => { times.push(t); if (times.length < 301) requestAnimationFrame(tick); else done(times); };
          requestAnimationFrame(tick);
          setTimeout(() => done(times), 15000);
        }));
        if (gaps.length < 2) throw new Error(`stage ${stage}: no animation frames`);
        const between = gaps.slice(1).map((t, i) => t - gaps[i]).sort((a, b) => a - b);
        const at = p => between[Math.min(between.length - 1, Math.ceil(p * between.length) - 1)].toFixed(1);
        const s = await state(page);
        console.log(`figure: stage ${stage} at 360x640 ratio ${ratio} (drawable ${s.drawable}): ` +
          `frame callback median ${s.frame_ms_median} ms, p99 ${s.frame_ms_p99} ms; ` +
          `between frames median ${at(0.5)} ms, p99 ${at(0.99)} ms`);
      } finally {
        await browser.close();
        rmSync(profile, { recursive: true, force: true });
      }
    }
  }
}

const { server, url } = await serve();
try {
  if (figuresOnly) await figures(url);
  else if (adsOnly) await adNetworkTest(url, shots);
  else {
    await mainTest(url);
    await safeAreaTest(url);
    await cjkTest(url);
    await adNetworkTest(url, shots);
  }
} catch (e) {
  failures.push(String(e.stack || e));
  console.log(`FAIL ${e.stack || e}`);
} finally {
  server.kill();
}
if (failures.length) {
  console.log(`web test: ${failures.length} failed`);
  process.exit(1);
}
console.log("web test: all passed");
