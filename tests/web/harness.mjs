// What the browser test and the frame-cost measurement share: the build served on
// 127.0.0.1, Debian's Chromium driven by puppeteer-core, and the game's report read from the
// page (window.zorvanReport()).
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { execFileSync } from "node:child_process";
import puppeteer from "puppeteer-core";

const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".svg": "image/svg+xml", ".png": "image/png",
};

/** Serves `dir` on 127.0.0.1 at a free port; resolves to { server, origin }. */
export async function serve(dir) {
  const root = path.resolve(dir);
  const server = http.createServer((req, res) => {
    const file = path.join(root, path.normalize(decodeURIComponent(new URL(req.url, "http://x").pathname)));
    if (!file.startsWith(root + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.readFile(file, (err, data) => {
      if (err) {
        res.writeHead(404).end();
        return;
      }
      res.writeHead(200, { "content-type": TYPES[path.extname(file)] || "application/octet-stream" });
      res.end(data);
    });
  });
  await new Promise((resolve, reject) => server.once("error", reject).listen(0, "127.0.0.1", resolve));
  return { server, origin: `http://127.0.0.1:${server.address().port}` };
}

/** Chromium from ZORVAN_CHROMIUM or PATH (Debian's package puts it at /usr/bin/chromium). */
export function findChromium() {
  if (process.env.ZORVAN_CHROMIUM) return process.env.ZORVAN_CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch {}
  }
  throw new Error("no chromium on PATH (Debian package chromium; or set ZORVAN_CHROMIUM)");
}

/** Headless Chromium with a software WebGL (no GPU here) and no traffic of its own. */
export async function launch() {
  const args = [
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--no-first-run", "--disable-quic", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
    // Sound may start without a gesture, so a run that never touches still plays its audio path.
    "--autoplay-policy=no-user-gesture-required",
  ];
  // Chromium refuses to start as root with its sandbox on; only then is it turned off.
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  return puppeteer.launch({
    executablePath: findChromium(), headless: true, args,
    userDataDir: fs.mkdtempSync(path.join(os.tmpdir(), "zorvan-chromium-")),
  });
}

/** A phone-shaped page (touch screen, portrait) in its own storage; `problems` collects every
 *  console error and uncaught page error. */
export async function openPhone(browser, problems) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 405, height: 720, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
  page.on("console", (m) => {
    if (m.type() === "error") problems.push(`console error: ${m.text()}`);
  });
  page.on("pageerror", (e) => problems.push(`page error: ${e.message}`));
  return { context, page };
}

/** The report as an object, or null before the game runs. */
export async function report(page) {
  const text = await page.evaluate(() => (window.zorvanReport ? window.zorvanReport() : null));
  return text ? JSON.parse(text) : null;
}

/** Polls the report until `done(report)` holds; fails after `seconds` naming what it saw. */
export async function waitForReport(page, done, seconds, what) {
  const end = Date.now() + seconds * 1000;
  let last = null;
  while (Date.now() < end) {
    last = await report(page);
    if (last && done(last)) return last;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`${what} did not happen within ${seconds} s; last report: ${JSON.stringify(last)}`);
}
