// The browser build played in Debian's headless Chromium, as a phone's browser would: the
// first frame is drawn, a level finishes and its result survives a reload, a finger's holds
// and releases drive the car, and nothing goes to the console as an error.
//   node --test tests/web/browser_test.mjs     (ZORVAN_WEB_DIR: the build, default build/web)
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";
import { launch, openPhone, report, serve, waitForReport } from "./harness.mjs";

const webDir = process.env.ZORVAN_WEB_DIR || path.join(import.meta.dirname ?? path.dirname(new URL(import.meta.url).pathname), "../../build/web");
const problems = [];
let server, origin, browser, page;

before(async () => {
  ({ server, origin } = await serve(webDir));
  browser = await launch();
  // One phone for the whole file: its storage carries the profile from test to test.
  ({ page } = await openPhone(browser, problems));
});

after(async () => {
  await browser?.close();
  server?.close();
});

const wait = (ms) => new Promise((r) => setTimeout(r, ms));

/** The stored profile inside the page's file system (mirrored from IndexedDB), or null. */
async function storedProfile() {
  const text = await page.evaluate(() => {
    try {
      return Module.FS.readFile("/zorvan/prefs.json", { encoding: "utf8" });
    } catch {
      return null;
    }
  });
  if (!text) return null;
  return JSON.parse(JSON.parse(text).key_useInfo);
}
const levelPassed = (profile, level) =>
  (profile?.levelRecordsList ?? []).some((r) => r.levelIndex === level && r.levelRank >= 0);

test("the page loads and draws a first frame that is neither blank nor one colour", async () => {
  await page.goto(`${origin}/zorvan.html`);
  const r = await waitForReport(page, (r) => r.frames >= 30, 60, "30 frames at the menu");
  assert.equal(r.panel, "MenuPanel");
  assert.equal(r.profile_found, false, "a new browser starts without a profile");
  const shot = await page.screenshot({ encoding: "base64" });
  fs.writeFileSync(path.join(webDir, "browser-first-frame.png"), Buffer.from(shot, "base64"));
  // The page's own canvas reads the screenshot back: colours and how much the commonest covers.
  const stats = await page.evaluate(async (b64) => {
    const img = new Image();
    img.src = "data:image/png;base64," + b64;
    await img.decode();
    const c = document.createElement("canvas");
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext("2d");
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    const counts = new Map();
    for (let i = 0; i < px.length; i += 4) {
      const k = (px[i] << 16) | (px[i + 1] << 8) | px[i + 2];
      counts.set(k, (counts.get(k) || 0) + 1);
    }
    return { colours: counts.size, commonest: Math.max(...counts.values()) / (px.length / 4) };
  }, shot);
  assert.ok(stats.colours > 200, `only ${stats.colours} colours on the first frame`);
  assert.ok(stats.commonest < 0.5, `one colour covers ${(stats.commonest * 100).toFixed(0)}% of the frame`);
});

test("?autoplay finishes level 0 and a reload finds the profile with the level passed", async () => {
  await page.goto(`${origin}/zorvan.html?mode=level&level=0&autoplay`);
  const r = await waitForReport(page, (r) => r.result !== "running", 240, "the end of level 0");
  assert.equal(r.result, "finish", JSON.stringify(r));
  console.log(`web: update per frame in the browser: mean ${r.update_us_mean.toFixed(0)} us, ` +
              `p99 ${r.update_us_p99.toFixed(0)} us over ${r.frames} frames of level 0 (autoplay, real time; ` +
              `bench/web_frame_cost.sh compares it with the native build)`);
  // The result is saved in memory, then copied into IndexedDB.
  const end = Date.now() + 20000;
  while (!levelPassed(await storedProfile(), 0) && Date.now() < end) await wait(100);
  assert.ok(levelPassed(await storedProfile(), 0), "the finished level never reached the stored profile");
  await page.waitForFunction(() => window.zorvanSavesStored(), { timeout: 20000 });

  await page.goto(`${origin}/zorvan.html`);
  const again = await waitForReport(page, (r) => r.frames >= 5, 60, "the menu after the reload");
  assert.equal(again.profile_found, true);
  assert.ok(levelPassed(await storedProfile(), 0), "the reloaded profile lost the passed level");
});

// A finger as a player uses it: down for the next post, up once the car has gone round it
// (its post count goes up), down again a moment later. The race runs in real time, so the
// moment of each release varies; a perfect may need more than one race.
async function raceByTouch() {
  await page.goto(`${origin}/zorvan.html?mode=level&level=0`);
  let r = await waitForReport(page, (r) => r.frames > 0, 60, "the race's first frame");
  const [x, y] = [200, 520];
  let holding = false, posts = r.posts_passed, changed = Date.now(), holds = 0;
  const end = Date.now() + 120000;
  while (r.result === "running" && Date.now() < end) {
    const now = Date.now();
    if (!holding && now - changed > 150) {
      await page.touchscreen.touchStart(x, y);
      [holding, changed] = [true, now];
      ++holds;
    } else if (holding && (r.posts_passed > posts || now - changed > 4000)) {
      await page.touchscreen.touchEnd();
      [holding, changed, posts] = [false, now, r.posts_passed];
    }
    await wait(10);
    r = await report(page);
  }
  if (holding) await page.touchscreen.touchEnd();
  return { ...r, holds };
}

test("a finger's holds and releases hook the car to its posts and drift it round them", async () => {
  const races = [];
  for (let attempt = 0; attempt < 3; ++attempt) {
    const r = await raceByTouch();
    races.push(`${r.result}: ${r.posts_passed}/${r.posts_total} posts, ${r.perfects} perfects, ${r.holds} holds`);
    assert.ok(r.posts_passed >= 2, `held and released ${r.holds} times, passed ${r.posts_passed} posts (${races})`);
    if (r.perfects > 0) break;
  }
  console.log(`web: races by touch: ${races.join("; ")}`);
  assert.ok(/[1-9]\d* perfects/.test(races.at(-1)), `no perfect release in ${races.length} races: ${races.join("; ")}`);
});

test("a bad option in the address stops the game with its own message on the page", async () => {
  await page.goto(`${origin}/zorvan.html?level=first`);
  await page.waitForFunction(() => /could not start/.test(document.getElementById("status").textContent), { timeout: 60000 });
  const text = await page.evaluate(() => document.getElementById("status").textContent);
  assert.match(text, /--level needs a level index >= 0/);
  assert.equal((await report(page))?.frames, undefined, "the game ran although its command line was refused");
});

test("nothing went to the browser's console as an error", () => {
  assert.deepEqual(problems, []);
});
