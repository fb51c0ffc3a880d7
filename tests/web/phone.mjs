// The browser build tried as a phone player would, on two emulated phones held
// upright (390x844 at ratio 3, 360x640 at ratio 2, touch): every screen walked
// by its buttons with each pressable control's touch size in CSS px, the
// loudness on the title before, while and after the page is hidden, and the
// first-load figures scripts/web-measure gave (read from stdin). Prints one
// Markdown table; exits 1 when a control is smaller than a fingertip or the
// game is heard while hidden. With SHOTS_DIR it also writes, from the ratio-3
// phone, a crop of the title's text at full resolution and the game held
// sideways. Usage: node phone.mjs SITE_DIR [SHOTS_DIR] < MEASURE_TABLE
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { createRequire } from "node:module";
import { firstTouch, launchChromium, loudness, press, pressable, serveSite, state } from "./page-probes.mjs";
import { fingertipCss, touchFaults, touchTargets } from "./touch-areas.mjs";

const require = createRequire(path.join(process.cwd(), "package.json"));
const puppeteer = require("puppeteer-core");

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, "../..");
const [site, shots] = process.argv.slice(2);
if (!site) {
  console.error("usage: node phone.mjs SITE_DIR < MEASURE_TABLE");
  process.exit(2);
}
const sleep = ms => new Promise(r => setTimeout(r, ms));
const phones = [
  { name: "390x844 @3", width: 390, height: 844, ratio: 3 },
  { name: "360x640 @2", width: 360, height: 640, ratio: 2 },
];
/// Each screen: the presses that reach it from the one before (BACK on a menu screen leads to the stage list),
/// and a control that shows it is up.
const screens = [
  { name: "title", presses: [], shows: "SettingButton" },
  { name: "settings", presses: ["SettingButton"], shows: "Vibration" },
  { name: "title again", presses: ["ConfirmButton"], shows: "PlayButton", skip: true },
  { name: "stage list", presses: ["PlayButton", "NoThanksButton"], shows: "Stage1", optional: ["NoThanksButton"] },
  { name: "menu", presses: ["MenuToggle"], shows: "GameInfoBtn" },
  { name: "shop", presses: ["BuyItemBtn"], shows: "HPBuyBtn" },
  { name: "menu again", presses: ["MenuToggle", "MenuToggle"], shows: "BoostBtn", skip: true },
  { name: "boosts", presses: ["BoostBtn"], shows: "LongBuyBtn" },
  { name: "menu again", presses: ["MenuToggle", "MenuToggle"], shows: "ItemPosBtn", skip: true },
  { name: "owned items", presses: ["ItemPosBtn"], shows: "MenuToggle" },
  { name: "menu again", presses: ["MenuToggle", "MenuToggle"], shows: "GameInfoBtn", skip: true },
  { name: "how to play", presses: ["GameInfoBtn"], shows: "PrivacyBtn" },
  { name: "stage list again", presses: ["MenuToggle"], shows: "Stage1", skip: true },
  { name: "stage", presses: ["Stage1"], shows: "PauseBtn" },
  { name: "pause", presses: ["PauseBtn"], shows: "ResumeBtn" },
  { name: "item panel", presses: ["ResumeBtn", "Item_Button"], shows: "Item_Close" },
];

const serve = () => serveSite(root, site);

const launch = profile => launchChromium(puppeteer, profile, ["--lang=en-US"]);

/// The controls on view, pressable or not (a BUY the coins do not reach).
const controls = s => s.ui.filter(o => o.control).map(o => o.name);


/// Another tab or app in front (or the page back), as the browser tells the page.
const setHidden = (page, hidden) => page.evaluate(h => {
  Object.defineProperty(document, "hidden", { value: h, configurable: true });
  Object.defineProperty(document, "visibilityState", { value: h ? "hidden" : "visible", configurable: true });
  document.dispatchEvent(new Event("visibilitychange"));
}, hidden);

async function until(page, what, test, seconds = 20) {
  const end = Date.now() + seconds * 1000;
  let s = null;
  while (Date.now() < end) {
    s = await state(page);
    if (test(s)) return s;
    await sleep(200);
  }
  throw new Error(`timed out waiting for ${what}; pressable: ${s && pressable(s).join(", ")}`);
}

const rows = [];
let failed = false;
const row = (phone, what, figure, ok) => {
  rows.push({ phone, what, figure, ok });
  if (ok === false) failed = true;
};

// web-measure's two tables: one row a visit, then one row a goal (goal, at most, measured, met).
const cellsOf = line => line.split("|").slice(1, -1).map(c => c.trim());
const measuredLines = readFileSync(0, "utf8").split("\n");
for (const line of measuredLines.filter(l => /^\| .*\(navigator\.language /.test(l))) {
  const cells = cellsOf(line);
  row("360x640 @2", `first load: ${cells[0]}`, `${cells[1]} sent, code ready ${cells[2]}, title ${cells[3]}, CJK ${cells[4]}`);
}
const goalsAt = measuredLines.findIndex(l => /^\| goal \|/.test(l));
for (const line of goalsAt < 0 ? [] : measuredLines.slice(goalsAt + 2).filter(l => /^\| /.test(l))) {
  const [goal, most, worst, met] = cellsOf(line);
  row("360x640 @2", `first-load goal: ${goal}`, `${worst} (at most ${most})`, met === "yes");
}

const { server, url } = await serve();
try {
  for (const phone of phones) {
    const profile = mkdtempSync(path.join(tmpdir(), "brickfield-phone-"));
    const browser = await launch(profile);
    try {
      const page = await browser.newPage();
      await page.setViewport({ width: phone.width, height: phone.height, deviceScaleFactor: phone.ratio, isMobile: true,
        hasTouch: true });
      await page.goto(`${url}?seed=1&day=17`, { waitUntil: "load" });
      await firstTouch(page);
      await until(page, "the title", s => s.scene === "title" && pressable(s).includes("SettingButton"), 30);
      if (shots && phone.ratio === 3) {
        await sleep(1000);
        // The tagline and the play button, every device pixel of them.
        await page.screenshot({ path: path.join(shots, "phone_title_text_ratio3.png"),
          clip: { x: 20, y: phone.height * 0.36, width: phone.width - 40, height: phone.height * 0.26 } });
      }

      // The title's music, then the page hidden, then back.
      await loudness(page);
      await sleep(1500);
      const before = await loudness(page);
      await setHidden(page, true);
      await sleep(300);
      await loudness(page);
      await sleep(3000);
      const away = await loudness(page);
      await setHidden(page, false);
      await sleep(1500);
      await loudness(page);
      await sleep(1500);
      const back = await loudness(page);
      const peak = h => (h ? `${h.peak.toFixed(3)} over ${h.blocks} blocks` : "no audio device");
      row(phone.name, "loudness on the title (peak sample)", peak(before), !!before && before.peak > 0);
      row(phone.name, "loudness while hidden (3 s)", peak(away), !!away && away.peak === 0);
      row(phone.name, "loudness after return", peak(back), !!back && back.peak > 0);

      for (const screen of screens) {
        for (const name of screen.presses) {
          // An offer that may not come (the daily bonus) is passed over when it does not show.
          const optional = screen.optional?.includes(name);
          try {
            await until(page, `${name} to press`, t => pressable(t).includes(name), optional ? 4 : 20);
          } catch (e) {
            if (optional) continue;
            throw e;
          }
          // A screen still sliding in takes no press yet: tried again until it does.
          for (let tries = 0; tries < 40 && (await press(page, name)) !== 1; ++tries) await sleep(100);
          // The next press in a later frame: a button answers one press a frame.
          const frame = (await state(page)).frame;
          await until(page, `a frame after ${name}`, t => t.frame >= frame + 3);
        }
        await until(page, screen.name, t => controls(t).includes(screen.shows));
        if (screen.skip) continue;
        await sleep(500); // panels that slide in settle
        const targets = touchTargets(await state(page), phone.width, phone.height);
        const faults = touchFaults(targets);
        const smallest = targets.reduce((m, t) => (Math.min(t.width, t.height) < Math.min(m.width, m.height) ? t : m));
        const sizes = targets.map(t => `${t.name} ${t.width.toFixed(0)}x${t.height.toFixed(0)}`).join(", ");
        row(phone.name, `touch targets, ${screen.name} (CSS px)`,
          `smallest ${smallest.name} ${smallest.width.toFixed(1)}x${smallest.height.toFixed(1)}; ${sizes}` +
          (faults.length ? `; FAULTS: ${faults.join(", ")}` : ""), faults.length === 0);
      }
      if (phone.ratio === 3) {
        // Turned sideways mid-stage: the game keeps running upright in the middle, the hint beside it.
        await press(page, "Item_Close");
        await page.setViewport({ width: phone.height, height: phone.width, deviceScaleFactor: phone.ratio,
          isMobile: true, hasTouch: true });
        await sleep(1500);
        const a = await state(page);
        await sleep(1000);
        const b = await state(page);
        if (shots) await page.screenshot({ path: path.join(shots, "phone_landscape.png") });
        row(phone.name, "held sideways", `canvas ${b.drawable.join("x")} px, ${b.frame - a.frame} frames in 1 s`,
          b.frame > a.frame && b.scene === "Play");
      }
      await page.close();
    } finally {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    }
  }
} finally {
  server.kill();
}

console.log(`| phone | what | measured | ok (touch >= ${fingertipCss} px, silent while hidden) |`);
console.log("|---|---|---|---|");
for (const r of rows) console.log(`| ${r.phone} | ${r.what} | ${r.figure} | ${r.ok === undefined ? "" : r.ok ? "yes" : "NO"} |`);
process.exit(failed ? 1 : 0);
