// Measures the browser build's first load as a phone on a mobile network would
// see it: bytes over the wire (counted by the server), and the time from
// navigation to the title answering a tap, on slow 4G (1.6 Mbit/s, 150 ms
// round trip) and fast 4G (9 Mbit/s, 60 ms), the CPU slowed 4x, for a
// Latin-script player, a Japanese one, and a second visit from the offline
// worker's cache. Usage: node measure.mjs SITE_DIR [--quick] [--cpu N]
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { createRequire } from "node:module";
import { launchChromium, serveSite } from "./page-probes.mjs";

const require = createRequire(path.join(process.cwd(), "package.json"));
const puppeteer = require("puppeteer-core");

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, "../..");
const site = process.argv[2];
if (!site) {
  console.error("usage: node measure.mjs SITE_DIR [--quick] [--cpu N]");
  process.exit(2);
}
const quick = process.argv.includes("--quick");
const sleep = ms => new Promise(r => setTimeout(r, ms));
const work = mkdtempSync(path.join(tmpdir(), "brickfield-measure-"));
const log = path.join(work, "requests.jsonl");
writeFileSync(log, "");

const networks = {
  "slow 4G": { latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 },
  "fast 4G": { latency: 60, downloadThroughput: 9e6 / 8, uploadThroughput: 1.5e6 / 8 },
};
// --cpu N measures at another slowdown (1: this machine's own speed), to tell the CPU's share.
const cpuAt = process.argv.indexOf("--cpu");
const cpuSlowdown = cpuAt > 0 ? Number(process.argv[cpuAt + 1]) : 4;
if (!(cpuSlowdown >= 1)) {
  console.error("measure: --cpu takes a slowdown of 1 or more");
  process.exit(2);
}

const serve = () => serveSite(root, site, ["--log", log]);

/// The requests the server answered since `from` lines of its log.
function answered(from) {
  const lines = readFileSync(log, "utf8").split("\n").filter(Boolean);
  return { count: lines.length, list: lines.slice(from).map(l => JSON.parse(l)) };
}

const launch = (profile, language) =>
  launchChromium(puppeteer, profile, [`--lang=${language}`, `--accept-lang=${language}`], 180000);

/// In the page: when each part of the load ended, seconds from navigation.
function timeline() {
  const at = {};
  const nav = performance.getEntriesByType("navigation")[0];
  if (nav) at["page"] = nav.responseEnd;
  for (const r of performance.getEntriesByType("resource")) {
    const name = r.name.replace(/^.*\//, "").replace(/\?.*/, "");
    if (/^brickfield\.(wasm|data|js)$/.test(name)) at[name + " downloaded"] = r.responseEnd;
  }
  for (const m of performance.getEntriesByType("mark"))
    if (m.name.startsWith("bf:")) at[m.name.slice(3)] = m.startTime;
  return Object.entries(at).map(([what, ms]) => ({ what, s: ms / 1000 })).sort((a, b) => a.s - b.s);
}

/// One visit: navigation until the title is up and takes taps (the game starts
/// by itself once its code is in). Seconds from navigation to each step.
async function visit(browser, url, network, settle) {
  const page = await browser.newPage();
  await page.setViewport({ width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  const errors = [];
  page.on("pageerror", e => errors.push(String(e)));
  page.on("console", m => m.type() === "error" && errors.push(m.text()));
  // The page's first frame marks the title drawn; the frame after it is the page free to take a tap.
  await page.evaluateOnNewDocument(() => {
    new PerformanceObserver(list => {
      if (list.getEntries().some(e => e.name === "bf:first frame"))
        requestAnimationFrame(() => performance.mark("bf:answering"));
    }).observe({ entryTypes: ["mark"] });
  });
  const client = await page.createCDPSession();
  await client.send("Network.enable");
  await client.send("Network.emulateNetworkConditions", { offline: false, ...network });
  await client.send("Emulation.setCPUThrottlingRate", { rate: cpuSlowdown });
  const started = Date.now();
  await page.goto(url, { waitUntil: "domcontentloaded", timeout: 120000 });
  await page.waitForFunction(() => window.brickfieldLoaded === true, { timeout: 120000, polling: 50 });
  const loaded = (Date.now() - started) / 1000;
  await page.waitForFunction(
    () => window.brickfieldReady === true && JSON.parse(Module.UTF8ToString(Module._bf_state())).scene === "title",
    { timeout: 120000, polling: 50 });
  await page.waitForFunction(() => performance.getEntriesByName("bf:answering").length > 0,
    { timeout: 120000, polling: 50 });
  const title = (Date.now() - started) / 1000;
  const steps = await page.evaluate(timeline);
  const language = await page.evaluate(() => navigator.language);
  // The worker's copies and any late fetch (the CJK faces) finish before the bytes are counted.
  const worker = await page.evaluate(() => Promise.race([
    navigator.serviceWorker.ready.then(() => true), new Promise(r => setTimeout(() => r(false), 60000))]));
  await sleep(settle);
  await page.close();
  return { loaded, title, language, errors, worker, steps };
}

function describe(requests) {
  const bytes = requests.reduce((t, r) => t + r.bytes, 0);
  const cjk = requests.some(r => /CJK/.test(r.path) && r.status === 200);
  const coded = requests.filter(r => r.bytes > 0).map(r => `${r.path.replace(/\?.*/, "")}${r.encoding ? ` ${r.encoding}` : ""} ${(r.bytes / 1024).toFixed(0)} KB`);
  return { bytes, cjk, coded };
}

const mb = n => (n / 1e6).toFixed(2) + " MB";
const rows = [];
const steps = [];
const { server, url } = await serve();
try {
  const cases = [
    { who: "Latin-script player (en)", language: "en-US", network: "slow 4G", second: true },
    { who: "Latin-script player (en)", language: "en-US", network: "fast 4G", second: !quick },
    { who: "Japanese player (ja)", language: "ja-JP", network: "slow 4G", second: !quick },
  ];
  if (!quick) cases.push({ who: "Japanese player (ja)", language: "ja-JP", network: "fast 4G", second: false });
  for (const c of cases) {
    const profile = mkdtempSync(path.join(work, "profile-"));
    const browser = await launch(profile, c.language);
    try {
      let from = answered(0).count;
      const first = await visit(browser, url, networks[c.network], 8000);
      const firstBytes = describe(answered(from).list);
      steps.push({ what: `${c.who}, first visit, ${c.network}`, steps: first.steps });
      rows.push({ what: `${c.who}, first visit, ${c.network}`, seconds: first.title, cover: first.loaded,
        bytes: firstBytes.bytes, cjk: firstBytes.cjk, language: first.language, errors: first.errors });
      console.log(`${c.who} ${c.network}: ${firstBytes.coded.join(", ")}`);
      if (c.second) {
        from = answered(0).count;
        const again = await visit(browser, url, networks[c.network], 2000);
        const againBytes = describe(answered(from).list);
        steps.push({ what: `${c.who}, second visit, ${c.network}`, steps: again.steps });
        rows.push({ what: `${c.who}, second visit (offline worker), ${c.network}`, seconds: again.title,
          cover: again.loaded, bytes: againBytes.bytes, cjk: againBytes.cjk, language: again.language,
          errors: again.errors });
      }
    } finally {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    }
  }
} finally {
  server.kill();
  rmSync(work, { recursive: true, force: true });
}

console.log(`\n| visit (360x640 at ratio 2, CPU ${cpuSlowdown}x slower) | sent over the wire | code ready | title answering a tap | CJK faces fetched |`);
console.log("|---|---|---|---|---|");
for (const r of rows)
  console.log(`| ${r.what} (navigator.language ${r.language}) | ${mb(r.bytes)} | ${r.cover.toFixed(1)} s | ${r.seconds.toFixed(1)} s | ${r.cjk ? "yes" : "no"} |`);
// Where the time went: each step's end and its share since the one before.
for (const v of steps) {
  console.log(`\n${v.what}: where the time went (seconds from navigation, +time since the step before)`);
  let before = 0;
  for (const st of v.steps) {
    console.log(`  ${st.s.toFixed(2).padStart(6)}  +${(st.s - before).toFixed(2).padEnd(5)} ${st.what}`);
    before = st.s;
  }
}
// The goals: bytes of a first visit, and seconds to a title answering a tap.
const goals = [
  { what: "Latin-script first visit, bytes", pick: r => /\(en\), first/.test(r.what), value: r => r.bytes, most: 1.2e6, shown: mb },
  { what: "Japanese first visit, bytes", pick: r => /\(ja\), first/.test(r.what), value: r => r.bytes, most: 1.8e6, shown: mb },
  { what: "Latin-script first visit on slow 4G, title answering", pick: r => /\(en\), first visit, slow/.test(r.what), value: r => r.seconds, most: 8, shown: s => s.toFixed(1) + " s" },
  { what: "Latin-script first visit on fast 4G, title answering", pick: r => /\(en\), first visit, fast/.test(r.what), value: r => r.seconds, most: 2.5, shown: s => s.toFixed(1) + " s" },
  { what: "second visit (worker), title answering", pick: r => /second visit/.test(r.what), value: r => r.seconds, most: 1, shown: s => s.toFixed(1) + " s" },
];
console.log("\n| goal | at most | measured (worst) | met |");
console.log("|---|---|---|---|");
for (const g of goals) {
  const values = rows.filter(g.pick).map(g.value);
  if (!values.length) continue;
  const worst = Math.max(...values);
  console.log(`| ${g.what} | ${g.shown(g.most)} | ${g.shown(worst)} | ${worst <= g.most ? "yes" : "no"} |`);
}
const errors = rows.flatMap(r => r.errors);
if (errors.length) {
  console.log(`page errors: ${errors.slice(0, 5).join(" | ")}`);
  process.exit(1);
}
