// The browser build in Debian's headless Chromium (software WebGL 2): loads the page from a
// local server, plays the first level with touch events found by asking the page where the
// controls are, checks the picture, and checks that the coin total survives a reload.
// Run by tests/web/run.sh; prints one line per check and a closing tally.
"use strict";

const fs = require("fs");
const http = require("http");
const path = require("path");
const { chromium } = require("playwright-core");

const root = path.resolve(process.argv[2] || "build/web");
const shots = path.resolve(process.argv[3] || "build/web-test");
const browserPath = process.env.ROBOGRIP_CHROMIUM || "/usr/bin/chromium";
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

const types = {
  ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".data": "application/octet-stream",
  ".webmanifest": "application/manifest+json", ".png": "image/png",
};
// The bytes each file was sent with, by name, for the payload's size.
const sent = new Map();

// Serves `root` on an unused port of 127.0.0.1; nothing outside it. As scripts/serve-web.py
// does, a file's brotli or gzip twin goes to a browser that accepts it.
function serve() {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://127.0.0.1").pathname);
    const file = path.join(root, name === "/" ? "index.html" : name);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    const accepted = (req.headers["accept-encoding"] || "").split(",").map((e) => e.split(";")[0].trim());
    const twin = [["br", ".br"], ["gzip", ".gz"]].find(([e, suffix]) => accepted.includes(e) && fs.existsSync(file + suffix));
    const body = twin ? file + twin[1] : file;
    const headers = { "Content-Type": types[path.extname(file)] || "application/octet-stream", "Vary": "Accept-Encoding",
                      "Content-Length": fs.statSync(body).size };
    if (twin) headers["Content-Encoding"] = twin[0];
    sent.set(path.basename(file), fs.statSync(body).size);
    res.writeHead(200, headers);
    fs.createReadStream(body).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

function launch(extraArgs = []) {
  const args = [
    "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-gpu-sandbox",
    "--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run",
    "--disable-quic", ...extraArgs,
  ];
  return chromium.launch({ executablePath: browserPath, headless: true, args });
}

// A page whose console lines are kept, each with the time it came (ms since the page's start).
async function openPage(browser, screen = phone) {
  const context = await browser.newContext(screen);
  // Vibration calls are counted (headless Chromium has no motor to show them).
  await context.addInitScript(() => {
    window.robogripVibrations = 0;
    navigator.vibrate = () => { window.robogripVibrations += 1; return true; };
  });
  const page = await context.newPage();
  page.lines = [];
  page.on("console", (m) => page.lines.push(m.text()));
  page.on("pageerror", (e) => page.lines.push("pageerror: " + e.message));
  return page;
}

async function waitForLine(page, pattern, timeoutMs, from = 0) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const index = page.lines.findIndex((l, i) => i >= from && pattern.test(l));
    if (index >= 0) return { index, line: page.lines[index], match: page.lines[index].match(pattern) };
    const error = page.lines.find((l, i) => i >= from && l.startsWith("pageerror: "));
    if (error) throw new Error(`the page failed while waiting for ${pattern}: ${error}`);
    if (Date.now() > until)
      throw new Error(`no console line like ${pattern} within ${timeoutMs / 1000} s; last lines:\n    ` +
                      page.lines.slice(-8).join("\n    "));
    await new Promise((r) => setTimeout(r, 50));
  }
}

async function layout(page) {
  const text = await page.evaluate(() => UTF8ToString(Module._robogrip_screen_layout()));
  return JSON.parse(text);
}

function centre(rect) {
  return { x: rect[0] + rect[2] / 2, y: rect[1] + rect[3] / 2 };
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Fingers on a phone's touch screen: `points` are the fingers down after the event (finger
// ids in list order), as Chromium's DevTools protocol takes them.
async function touch(cdp, type, points) {
  await cdp.send("Input.dispatchTouchEvent", {
    type, touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: i + 1, radiusX: 4, radiusY: 4, force: 1 })),
  });
}

// The screenshot's pixels, decoded by the browser itself: [r, g, b] at CSS point (x, y).
async function pixelsAt(page, png, points) {
  return page.evaluate(async ({ data, points, ratio }) => {
    const image = new Image();
    image.src = "data:image/png;base64," + data;
    await image.decode();
    const c = document.createElement("canvas");
    c.width = image.width;
    c.height = image.height;
    const g = c.getContext("2d");
    g.drawImage(image, 0, 0);
    return points.map((p) => Array.from(g.getImageData(Math.round(p.x * ratio), Math.round(p.y * ratio), 1, 1).data.slice(0, 3)));
  }, { data: png.toString("base64"), points, ratio: phone.deviceScaleFactor });
}

const brightness = (p) => (p[0] + p[1] + p[2]) / 3;

const results = [];
async function check(name, body) {
  const start = Date.now();
  try {
    const note = await body();
    results.push(true);
    console.log(`ok    ${name} (${((Date.now() - start) / 1000).toFixed(1)} s)${note ? ": " + note : ""}`);
  } catch (e) {
    results.push(false);
    console.log(`FAIL  ${name}: ${e.message}`);
  }
}

async function main() {
  fs.mkdirSync(shots, { recursive: true });
  const server = await serve();
  const base = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launch();
  const page = await openPage(browser);
  let coins = null;
  const numbers = [];

  await check("a phone on a slow link sees the loading view, then the game, from a small payload", async () => {
    const slow = await openPage(browser);
    try {
      const cdp = await slow.context().newCDPSession(slow);
      await cdp.send("Network.enable");
      // 4 Mbit/s down, 150 ms round trips.
      await cdp.send("Network.emulateNetworkConditions",
                     { offline: false, latency: 150, downloadThroughput: 500000, uploadThroughput: 500000 });
      sent.clear();
      await slow.goto(base + "index.html", { waitUntil: "commit" });
      await slow.waitForSelector("#loading:not([hidden])", { timeout: 10000 });
      // The loading view is the page's first paint.
      const shownAt = await slow.evaluate(() => new Promise((resolve) => {
        const seen = () => performance.getEntriesByName("first-contentful-paint");
        if (seen().length) return resolve(seen()[0].startTime);
        new PerformanceObserver(() => resolve(seen()[0].startTime)).observe({ type: "paint", buffered: true });
      }));
      await slow.waitForFunction(() => Number(document.getElementById("loading").getAttribute("aria-valuenow")) > 0,
                                 null, { timeout: 30000, polling: 20 });
      const firstByte = await slow.evaluate(() => performance.getEntriesByType("navigation")[0].responseStart);
      const first = await waitForLine(slow, /^web: first frame at (\d+) ms/, 90000);
      if (!(await slow.evaluate(() => document.getElementById("loading").hidden)))
        throw new Error("the loading view is still shown after the first frame");
      const bytes = [...sent.values()].reduce((a, b) => a + b, 0);
      numbers.push(`4 Mbit/s, 150 ms: the page's first byte at ${firstByte.toFixed(0)} ms, loading view at ` +
                   `${shownAt.toFixed(0)} ms, first frame at ${first.match[1]} ms, ` +
                   `${(bytes / 1e6).toFixed(2)} MB sent`);
      if (bytes > 1.5e6) throw new Error(`the first visit sent ${bytes} bytes, more than 1.5 MB: ${JSON.stringify([...sent])}`);
      return `${(bytes / 1e6).toFixed(2)} MB`;
    } finally {
      await slow.context().close();
    }
  });

  await check("the first level starts", async () => {
    const loadStart = Date.now();
    await page.goto(base + "index.html?events&debug");
    const first = await waitForLine(page, /^web: first frame at (\d+) ms/, 60000);
    await waitForLine(page, /^stage: /, 30000);
    numbers.push(`first frame ${first.match[1]} ms after the page's start (${Date.now() - loadStart} ms seen here)`);
    return page.lines.find((l) => l.startsWith("stage: "));
  });

  await check("pushes of the stick and taps of interact grab", async () => {
    const at = await layout(page);
    if (!at || !at.stick || !at.interact) throw new Error("the page reports no stick or no interact button: " + JSON.stringify(at));
    const cdp = await page.context().newCDPSession(page);
    const stick = centre(at.stick);
    const button = centre(at.interact);
    const from = page.lines.length;
    // Short pushes of the stick to the left, toward the first level's objects, each followed
    // by taps of interact, until the gripper takes something: how far a push goes then does
    // not depend on how fast this machine draws.
    const tap = async () => {
      await touch(cdp, "touchStart", [button]);
      await sleep(80);
      await touch(cdp, "touchEnd", []);
    };
    for (let push = 1; push <= 15; ++push) {
      await touch(cdp, "touchStart", [stick]);
      await touch(cdp, "touchMove", [{ x: stick.x - at.stick[2] / 8, y: stick.y }]);
      await sleep(150);
      await touch(cdp, "touchEnd", []);
      for (let t = 0; t < 3; ++t) {
        await sleep(150);
        await tap();
        try {
          const grab = await waitForLine(page, /^event: .* grab /, 100, from);
          return `"${grab.line}" after ${push} pushes`;
        } catch (e) {
          if (/page failed/.test(e.message)) throw e;
        }
      }
    }
    throw new Error("no grab event after 15 pushes and their taps; last lines:\n    " + page.lines.slice(-8).join("\n    "));
  });

  await check("the screenshot shows the arm and the HUD", async () => {
    await sleep(300);
    const png = await page.screenshot({ path: path.join(shots, "level0.png") });
    for (const l of page.lines.filter((l) => /^web: frames /.test(l)))
      numbers.push("first level at 780 x 1688: " + l.replace(/^web: /, ""));
    const at = await layout(page);
    const stick = centre(at.stick);
    const inside = (p) => p && p[0] >= 0 && p[1] >= 0 && p[0] < phone.viewport.width && p[1] < phone.viewport.height;
    if (!inside(at.grip)) throw new Error("the arm's grip point is off the screen: " + JSON.stringify(at.grip));
    const [handle, corner, grip] = await pixelsAt(page, png, [stick, { x: 2, y: 2 }, { x: at.grip[0], y: at.grip[1] }]);
    // The stick's handle is a light disc over the scene.
    if (brightness(handle) < 120) throw new Error(`the stick's handle is dark: rgb ${handle}`);
    // The picture is drawn, not a blank (black or white) canvas.
    if (brightness(corner) < 5 || brightness(corner) > 250) throw new Error(`the corner is blank: rgb ${corner}`);
    const differs = Math.abs(brightness(grip) - brightness(corner)) > 8 ||
      Math.max(...grip.map((v, i) => Math.abs(v - corner[i]))) > 20;
    if (!differs) throw new Error(`nothing drawn at the arm's grip point: rgb ${grip}, like the background ${corner}`);
    return `handle rgb ${handle}, arm rgb ${grip}, background rgb ${corner} (build/web-test/level0.png)`;
  });

  await check("the drawing buffer starts at the phone's pixel ratio and follows the drawing steps", async () => {
    const steps = page.lines.filter((l) => /^web: drawing at pixel ratio/.test(l));
    if (steps.length === 0) throw new Error("no drawing step was logged");
    if (!/pixel ratio 2 /.test(steps[0])) throw new Error("the first step is not at pixel ratio 2: " + steps[0]);
    const ratio = Number(/pixel ratio ([\d.]+)/.exec(steps[steps.length - 1])[1]);
    const size = await page.evaluate(() => {
      const c = document.getElementById("canvas");
      return { buffer: c.width, css: c.getBoundingClientRect().width };
    });
    if (Math.abs(size.buffer - Math.round(size.css * ratio)) > 1)
      throw new Error(`the drawing buffer is ${size.buffer} wide for ${size.css} CSS pixels at ratio ${ratio}`);
    return `${steps.length} step(s), now ${size.buffer} pixels for ${size.css} CSS pixels`;
  });

  await check("a hidden tab pauses the game and suspends its sound; coming back it stays paused", async () => {
    const from = page.lines.length;
    await page.evaluate(() => {
      Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
      Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "hidden" });
      document.dispatchEvent(new Event("visibilitychange"));
    });
    await sleep(300);
    const state = await page.evaluate(() => ({
      paused: Module._robogrip_is_paused(),
      audio: (Module.robogripAudioContexts || []).map((c) => c.state),
    }));
    if (!state.paused) throw new Error("the game is not paused");
    if (state.audio.length === 0) throw new Error("the page opened no audio context");
    if (state.audio.includes("running")) throw new Error("an audio context still runs: " + state.audio);
    await page.evaluate(() => {
      delete document.hidden;
      delete document.visibilityState;
      document.dispatchEvent(new Event("visibilitychange"));
    });
    await sleep(300);
    if (!(await page.evaluate(() => Module._robogrip_is_paused())))
      throw new Error("coming back resumed the game without the player");
    await page.evaluate(() => Module._robogrip_set_paused(0));  // as the overlay's resume button
    const line = page.lines.find((l, i) => i >= from && /^event: .* paused/.test(l));
    return `audio ${state.audio.join(", ")}${line ? "; " + line : ""}`;
  });

  await check("landscape asks to turn the phone, and turning it back shows the same HUD", async () => {
    const portrait = await layout(page);
    const side = await openPage(browser, { ...phone, viewport: { width: 844, height: 390 } });
    try {
      await side.goto(base + "index.html");
      await waitForLine(side, /^web: first frame/, 60000);
      const shown = () => side.evaluate(() => getComputedStyle(document.getElementById("rotate")).display !== "none");
      if (!(await shown())) throw new Error("no turn-your-phone view in landscape");
      await side.setViewportSize(phone.viewport);
      await sleep(500);
      if (await shown()) throw new Error("the turn-your-phone view stays in portrait");
      const upright = await layout(side);
      const differs = (a, b) => a.some((v, i) => Math.abs(v - b[i]) > 1);
      if (!upright.stick || differs(upright.stick, portrait.stick) || differs(upright.interact, portrait.interact))
        throw new Error(`after the turn the HUD is ${JSON.stringify(upright)}, a portrait page's is ${JSON.stringify(portrait)}`);
      return `stick ${upright.stick.map((v) => v.toFixed(0))}`;
    } finally {
      await side.context().close();
    }
  });

  await check("an address the game does not understand gets a notice and the first level", async () => {
    const bad = await openPage(browser);
    try {
      await bad.goto(base + "index.html?level=many&lang=xx");
      await waitForLine(bad, /^web: first frame/, 60000);
      const text = await bad.textContent("#message:not([hidden])", { timeout: 5000 });
      if (!/первый уровень/.test(text)) throw new Error("the notice says: " + text);
      return text;
    } finally {
      await bad.context().close();
    }
  });

  await check("the page pauses the game and resumes it", async () => {
    // A hidden tab left the game paused behind its overlay, waiting for the player.
    await page.evaluate(() => Module._robogrip_set_paused(0));
    await sleep(300);
    const from = page.lines.length;
    await page.evaluate(() => Module._robogrip_set_paused(1));
    const paused = await waitForLine(page, /^event: .* paused$/, 10000, from);
    await page.evaluate(() => Module._robogrip_set_paused(0));
    const resumed = await waitForLine(page, /^event: .* resumed$/, 10000, paused.index);
    return `"${paused.line}", "${resumed.line}"`;
  });

  // The bot's level and the reload run on a small screen at pixel ratio 1, where software
  // WebGL draws several times faster; IndexedDB belongs to the context, so both share it.
  await page.context().close();  // its frames would share the software renderer
  const small = await openPage(browser, { viewport: { width: 360, height: 640 }, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  await check("a level finished by the bot stores its coins", async () => {
    const page = small;
    const from = page.lines.length;
    await page.goto(base + "index.html?autoplay&debug");
    const end = await waitForLine(page, /^end: .* stage Finish coins (\d+)/, 420000, from);
    coins = Number(end.match[1]);
    if (!(coins > 0)) throw new Error("the level ended with no coins: " + end.line);
    await waitForLine(page, /^storage: saved/, 10000, from);
    // The copy into IndexedDB is asynchronous: wait until none is under way.
    await page.waitForFunction(() => !Module.robogripSyncing, null, { timeout: 10000 });
    const frames = page.lines.filter((l, i) => i >= from && /^web: frames /.test(l));
    for (const l of frames) numbers.push("autoplay at 360 x 640: " + l.replace(/^web: /, ""));
    // The claw buzzes the phone as it carries a thing over where it may go.
    const vibrations = await page.evaluate(() => window.robogripVibrations);
    if (!(vibrations > 0)) throw new Error("the level never called navigator.vibrate");
    return `${end.line}, ${vibrations} vibrations`;
  });

  let nextStage = null;
  await check("the completion view's Next opens the next level", async () => {
    const page = small;
    // The completion view comes up a moment after the level's end.
    let at = await layout(page);
    for (let i = 0; i < 50 && !at.next; ++i) {
      await sleep(200);
      at = await layout(page);
    }
    if (!at.next) throw new Error("the finished level shows no Next button: " + JSON.stringify(at));
    const from = page.lines.length;
    await page.touchscreen.tap(centre(at.next).x, centre(at.next).y);
    const stage = await waitForLine(page, /^stage: (\w+)/, 30000, from);
    if (stage.match[1] === "Finish") throw new Error("Next did not leave the finished level: " + stage.line);
    nextStage = stage.match[1];
    return stage.line;
  });

  await check("the coins are kept across a reload, which opens the first level not finished", async () => {
    const page = small;
    if (coins === null) throw new Error("no coins were stored");
    const from = page.lines.length;
    await page.goto(base + "index.html?debug");
    const stored = await waitForLine(page, /^web: stored coins (-?\d+)/, 60000, from);
    if (Number(stored.match[1]) !== coins) throw new Error(`stored ${coins}, read back ${stored.match[1]}`);
    const stage = await waitForLine(page, /^stage: (\w+)/, 30000, from);
    if (nextStage && stage.match[1] !== nextStage)
      throw new Error(`the page opened a level starting at ${stage.match[1]}, not the unfinished one (${nextStage})`);
    return `${stored.line}; ${stage.line}`;
  });

  await check("a second visit plays with the network cut (the service worker's copy)", async () => {
    const page = small;
    const ready = await page.evaluate(() => Promise.race([
      navigator.serviceWorker.ready.then(() => true),
      new Promise((resolve) => setTimeout(() => resolve(false), 10000)),
    ]));
    if (!ready) throw new Error("no service worker took charge of the page");
    await page.context().setOffline(true);
    try {
      const from = page.lines.length;
      await page.reload();
      const first = await waitForLine(page, /^web: first frame at (\d+) ms/, 60000, from);
      return first.line;
    } finally {
      await page.context().setOffline(false);
    }
  });
  await browser.close();

  await check("a browser without WebGL 2 gets a message on the page", async () => {
    const noGl = await launch(["--disable-webgl", "--disable-webgl2"]);
    try {
      const p = await openPage(noGl);
      await p.goto(base + "index.html");
      await p.waitForSelector("#message:not([hidden])", { timeout: 60000 });
      const text = await p.textContent("#message");
      if (!/WebGL 2/.test(text)) throw new Error("the message does not name WebGL 2: " + text);
      return text;
    } finally {
      await noGl.close();
    }
  });
  server.close();

  for (const n of numbers) console.log("      " + n);
  const failed = results.filter((r) => !r).length;
  console.log(`browser test: ${failed} tests failed out of ${results.length}`);
  process.exit(failed === 0 ? 0 : 1);
}

main().catch((e) => {
  console.log("FAIL  the browser test could not run: " + e.message);
  console.log("browser test: 1 tests failed out of 1");
  process.exit(1);
});
