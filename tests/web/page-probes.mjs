// What the browser tests and the phone script share: the site's server, the browser, and what they read
// from a running page.
import { spawn } from "node:child_process";
import path from "node:path";

/// Serves `site` with the project's server on a free port (`extra`: more of its options); resolves to
/// the server and its address.
export function serveSite(root, site, extra = []) {
  return new Promise((resolve, reject) => {
    const server = spawn("/usr/bin/python3", [path.join(root, "scripts/web-serve"), site, "0", ...extra], {
      stdio: ["ignore", "pipe", "inherit"],
    });
    server.stdout.on("data", d => {
      const m = /localhost:(\d+)/.exec(String(d));
      if (m) resolve({ server, url: `http://localhost:${m[1]}/` });
    });
    server.on("exit", code => reject(new Error(`server exited (${code})`)));
  });
}

/// Headless Chromium with software GL and a profile of its own (`extra`: more switches; `protocolTimeout`
/// in ms for each call into the browser).
export async function launchChromium(puppeteer, profile, extra = [], protocolTimeout = 120000) {
  const args = [
    "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--autoplay-policy=user-gesture-required", ...extra,
  ];
  // Chromium refuses to start as root with its sandbox on.
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  return puppeteer.launch({
    executablePath: process.env.BRICKFIELD_CHROMIUM || "/usr/bin/chromium",
    userDataDir: profile,
    args,
    protocolTimeout,
  });
}

/// The game's state as the page reports it (the interface dump and the page's figures).
export const state = page => page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._bf_state())));
/// Waits for the game's first frame (the cover gone), then touches the top-left corner, where no
/// control lies: a player's first touch, which opens the page's audio.
export async function firstTouch(page) {
  await page.waitForFunction(() => window.brickfieldReady === true, { timeout: 60000 });
  await page.touchscreen.tap(2, 2);
}
/// The names of the controls a finger could press now.
export const pressable = s => s.ui.filter(o => o.pressable).map(o => o.name);

/// Presses a control by name as the game's own press rule judges it; 1 when it was pressed.
export const press = (page, name) => page.evaluate(n => Module.ccall("bf_press", "number", ["string"], [n]), name);

/// The loudest sample the game's audio put out since the last call, and the
/// blocks of output it made; null while there is no audio device.
export const loudness = page => page.evaluate(() => {
  const node = Module.SDL2 && Module.SDL2.audio && Module.SDL2.audio.scriptProcessorNode;
  if (!node) return null;
  if (!node.bfMeasured) {
    const play = node.onaudioprocess;
    node.onaudioprocess = e => {
      play(e);
      let peak = 0;
      for (let c = 0; c < e.outputBuffer.numberOfChannels; ++c)
        for (const v of e.outputBuffer.getChannelData(c)) peak = Math.max(peak, Math.abs(v));
      window.bfPeak = Math.max(window.bfPeak || 0, peak);
      window.bfBlocks = (window.bfBlocks || 0) + 1;
    };
    node.bfMeasured = true;
  }
  const heard = { peak: window.bfPeak || 0, blocks: window.bfBlocks || 0 };
  window.bfPeak = 0;
  window.bfBlocks = 0;
  return heard;
});
