// The browsers the site is tested and measured in: Debian's Chromium and Firefox ESR, headless,
// driven by puppeteer-core (Chromium over CDP, Firefox over WebDriver BiDi), each with a
// profile of its own that is removed afterwards.
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import puppeteer from "puppeteer-core";

export const browsers = {
  chromium: "/usr/bin/chromium",
  firefox: "/usr/bin/firefox-esr",
};

// Chromium's own background traffic is turned off: the machines reach no other host. Its
// sandbox cannot start as root, the only case in which it is turned off.
function chromiumArgs(profile) {
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    `--user-data-dir=${profile}`];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  return args;
}

// Resolves to {browser, close()}; name is "chromium" or "firefox".
export async function launch(name) {
  const profile = await mkdtemp(join(tmpdir(), `mirt-${name}-`));
  const options = name === "firefox" ?
    { browser: "firefox", executablePath: browsers.firefox, headless: true,
      userDataDir: profile, protocolTimeout: 30000 } :
    { executablePath: browsers.chromium, headless: true, args: chromiumArgs(profile),
      protocolTimeout: 30000 };
  const browser = await puppeteer.launch({ ...options, timeout: 30000 });
  return {
    browser,
    close: async () => {
      await browser.close();
      await rm(profile, { recursive: true, force: true });
    },
  };
}
