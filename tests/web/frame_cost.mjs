// The game's update per frame in the browser build: level 0 played by the built-in driver in
// headless Chromium, from a fresh profile, every frame advancing 1/60 s as a headless native
// run does (so each frame has the same work to do). Prints the report's update figures as JSON.
//   node tests/web/frame_cost.mjs WEB_DIR
import { launch, openPhone, serve, waitForReport } from "./harness.mjs";

const { server, origin } = await serve(process.argv[2] || "build/web");
const browser = await launch();
try {
  const problems = [];
  const { page } = await openPhone(browser, problems);
  await page.goto(`${origin}/zorvan.html?mode=level&level=0&autoplay&fixed-dt=0.0166667`);
  const r = await waitForReport(page, (r) => r.result !== "running", 240, "the end of level 0");
  if (r.result !== "finish") throw new Error(`level 0 ended in ${r.result}`);
  console.log(JSON.stringify({ update_us_mean: r.update_us_mean, update_us_p99: r.update_us_p99, frames: r.frames }));
} finally {
  await browser.close();
  server.close();
}
