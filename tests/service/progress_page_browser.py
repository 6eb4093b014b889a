#!/usr/bin/python3
"""The parent's progress page in a real Chromium driven over WebDriver.

Starts the service binary with its built-in demo data, uploads marks from two devices of the demo
account, and opens /personal/progress.php as a phone (360 px) and a desktop (1366 px) show it, in
both languages: the figures, the chart's points and its text equivalent, no sideways scrolling, the
print stylesheet, no script, and the refusal of a wrong pass hash. Screenshots of every view are
saved to --screenshots for a person to look at.

Usage: progress_page_browser.py --service PATH/brinzola-service --screenshots DIR
Prints "[  SKIPPED ]" (and exits 0) when Chromium, its driver or python3-selenium is missing.
"""
import argparse
import datetime
import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.parse
import urllib.request

LOGIN = "demo@brinzola.local"
PASSWORD = "browser-demo-pass"


def skip(why):
    print(f"[  SKIPPED ] {why}")
    sys.exit(0)


try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service as DriverService
    from selenium.webdriver.common.by import By
    from selenium.webdriver.support.ui import WebDriverWait
except ImportError:
    skip("python3-selenium is not installed (scripts/install-deps)")


class BrinzolaService:
    """The service binary on a free port with a data folder of its own."""

    def __init__(self, binary, folder):
        env = dict(os.environ, BRINZOLA_DEMO_PASSWORD=PASSWORD)
        self.log = open(os.path.join(folder, "service.log"), "w")
        self.process = subprocess.Popen(
            [binary, "--demo", "--demo-content", os.path.join(folder, "no-content"), "--data",
             os.path.join(folder, "data"), "--listen", "127.0.0.1:0"],
            stdout=subprocess.PIPE, stderr=self.log, text=True, env=env)
        for line in self.process.stdout:
            if "listening on http://127.0.0.1:" in line:
                port = line.split("listening on http://127.0.0.1:")[1].split()[0]
                self.url = f"http://127.0.0.1:{port}"
                return
        raise RuntimeError("the service did not start; see service.log")

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=30)
        self.log.close()

    def get_json(self, path, params):
        with urllib.request.urlopen(f"{self.url}{path}?{urllib.parse.urlencode(params)}") as answer:
            return json.load(answer)

    def upload(self, device, code, marks):
        text = json.dumps({"books": [{"book_ID": code, "task": [{"task_ID": t, "mark": m} for t, m in marks.items()]}]})
        body = urllib.parse.urlencode({"login": LOGIN, "pass": PASSWORD, "imei": device, "text": text}).encode()
        with urllib.request.urlopen(f"{self.url}/bookreader/update-uncript", data=body) as answer:
            assert json.load(answer)["status"] == "ok"


def browser():
    chromium = shutil.which("chromium")
    driver = shutil.which("chromedriver")
    if not chromium or not driver:
        skip("Chromium or chromium-driver is not installed (scripts/install-deps)")
    options = webdriver.ChromeOptions()
    options.binary_location = chromium
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                     "--force-color-profile=srgb", "--hide-scrollbars"):
        options.add_argument(argument)
    return webdriver.Chrome(service=DriverService(driver), options=options)


class Checks:
    def __init__(self):
        self.failures = []

    def expect(self, condition, what):
        print(("ok      " if condition else "FAILED  ") + what)
        if not condition:
            self.failures.append(what)

    def equal(self, actual, expected, what):
        self.expect(actual == expected, f"{what}: {actual!r}" + ("" if actual == expected else f", expected {expected!r}"))


# A phone held upright and a common laptop screen.
VIEWS = [("phone", 360, 740, True), ("desktop", 1366, 900, False)]
LANGUAGES = [("uk", "Поступ дитини", "з"), ("en", "Child's progress", "of")]


def show(driver, url, width, height, mobile):
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": mobile})
    driver.get(url)
    WebDriverWait(driver, 30).until(lambda d: d.execute_script("return document.readyState") == "complete")


def screenshot(driver, path, width, mobile):
    """The whole page, however long."""
    height = driver.execute_script("return document.documentElement.scrollHeight")
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": mobile})
    driver.save_screenshot(path)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--service", required=True)
    parser.add_argument("--screenshots", required=True)
    args = parser.parse_args()
    os.makedirs(args.screenshots, exist_ok=True)
    folder = tempfile.mkdtemp(prefix="brinzola-progress-browser-")
    service = BrinzolaService(args.service, folder)
    driver = None
    checks = Checks()
    try:
        service.upload("dev-1", "9001", {"900111": "4", "900112": "3"})
        service.upload("dev-2", "9001", {"900121": "2", "900111": "2"})
        service.upload("dev-2", "9002", {"900211": "4"})
        salt = service.get_json("/bookreader/get-books", {"login": LOGIN, "pass": PASSWORD, "imei": "dev-1", "os": "linux"})["SALT"]
        pass_hash = hashlib.md5((salt + PASSWORD).encode()).hexdigest()
        today = datetime.date.today().isoformat()
        driver = browser()

        for lang, heading, of in LANGUAGES:
            for view, width, height, mobile in VIEWS:
                where = f"{lang} {view} {width}px"
                query = urllib.parse.urlencode({"login": LOGIN, "pass_hash": pass_hash, "lang": lang, "collection": "9001"})
                show(driver, f"{service.url}/personal/progress.php?{query}", width, height, mobile)
                checks.equal(driver.find_element(By.TAG_NAME, "h1").text, heading, f"{where}: heading")
                overflow = driver.execute_script(
                    "return document.documentElement.scrollWidth - document.documentElement.clientWidth")
                checks.equal(overflow, 0, f"{where}: no sideways scrolling (page wider than the view by)")
                cells = {c: driver.find_element(By.CSS_SELECTOR, f'tr[data-code="9001"] td.{c}').text
                         for c in ("zavdannya", "zirky-razom", "domashni")}
                checks.equal(cells, {"zavdannya": f"3 {of} 4", "zirky-razom": f"6 {of} 12", "domashni": f"1 {of} 1"},
                             f"{where}: figures of collection 9001 (two devices together)")
                checks.equal(driver.find_element(By.CSS_SELECTOR, 'tr[data-code="9002"] td.zavdannya').text, f"1 {of} 4",
                             f"{where}: tasks of collection 9002")
                marks = {t: driver.find_element(By.CSS_SELECTOR, f'li[data-task="{t}"]').get_attribute("data-mark")
                         for t in ("900111", "900112", "900121", "900122")}
                checks.equal(marks, {"900111": "4", "900112": "3", "900121": "2", "900122": ""}, f"{where}: marks per task")

                chart = driver.find_element(By.CSS_SELECTOR, ".grafik svg")
                points = {s: driver.find_element(By.ID, f"{s}-{today}").get_attribute("data-value")
                          for s in ("zavdannya", "zirky", "hvylyny")}
                # Stars earned today: 3 + 2 + 1 for 9001 and 3 for 9002; an improvement of 900111 from
                # dev-2 was no improvement (2 after 4), so it adds nothing.
                checks.equal(points, {"zavdannya": "4", "zirky": "9", "hvylyny": "0"}, f"{where}: today's chart points")
                checks.equal(len(driver.find_elements(By.CSS_SELECTOR, ".grafik svg rect.zavdannya")), 30,
                             f"{where}: days in the chart")
                box = chart.rect
                checks.expect(box["width"] > 0 and box["x"] >= 0 and box["x"] + box["width"] <= width,
                              f"{where}: the chart fits the view ({box['x']:.0f}+{box['width']:.0f} of {width})")
                checks.expect(box["height"] > box["width"] * 0.3, f"{where}: the chart keeps its proportions")
                row = [c.text for c in driver.find_elements(By.CSS_SELECTOR, f'table.dni tr[data-date="{today}"] > *')]
                checks.equal(row, [today, "4", "9"], f"{where}: today in the table beside the chart")
                checks.expect(f"{today}: " in driver.execute_script(
                    "return document.querySelector('.grafik svg desc').textContent"), f"{where}: the chart's description lists today")
                checks.equal(len(driver.find_elements(By.TAG_NAME, "script")), 0, f"{where}: no script")
                screenshot(driver, os.path.join(args.screenshots, f"progress-{lang}-{view}.png"), width, mobile)

        # Printed: no navigation, black on white, the chart still there.
        driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print"})
        show(driver, f"{service.url}/personal/progress.php?" + urllib.parse.urlencode(
            {"login": LOGIN, "pass_hash": pass_hash}), 794, 1123, False)
        style = driver.execute_script(
            "const s = e => getComputedStyle(document.querySelector(e));"
            "return [s('nav').display, s('body').backgroundColor, s('h1').color];")
        checks.equal(style, ["none", "rgb(255, 255, 255)", "rgb(0, 0, 0)"], "print: navigation hidden, black on white")
        checks.expect(driver.find_element(By.CSS_SELECTOR, ".grafik svg").rect["width"] > 0, "print: the chart is printed")
        screenshot(driver, os.path.join(args.screenshots, "progress-uk-print.png"), 794, False)
        driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": ""})

        # A wrong pass hash shows nothing of the account.
        wrong = hashlib.md5(b"guess").hexdigest()
        show(driver, f"{service.url}/personal/progress.php?" + urllib.parse.urlencode(
            {"login": LOGIN, "pass_hash": wrong}), 360, 740, True)
        source = driver.page_source
        checks.expect(LOGIN not in source and "<svg" not in source and "data-code" not in source,
                      "wrong pass hash: nothing personal")
        checks.expect("профілю в застосунку" in driver.find_element(By.TAG_NAME, "main").text,
                      "wrong pass hash: says where to open the page")
        screenshot(driver, os.path.join(args.screenshots, "progress-refused-phone.png"), 360, True)
    finally:
        if driver:
            driver.quit()
        service.stop()
        shutil.rmtree(folder, ignore_errors=True)
    print(f"screenshots in {args.screenshots}")
    if checks.failures:
        print(f"{len(checks.failures)} checks failed")
        sys.exit(1)


if __name__ == "__main__":
    main()
