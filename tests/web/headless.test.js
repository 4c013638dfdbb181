// The headless runner under node against the native one: the same input and seed give the same
// report, bit for bit, wall time aside.
"use strict";
const assert = require("assert");
const { execFileSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const test = require("node:test");

const root = path.resolve(__dirname, "../..");
const native = process.env.LANESHIFT_NATIVE || path.join(root, "build/default/laneshift");
const wasm = path.join(process.env.LANESHIFT_SITE || path.join(root, "build/web"),
                       "laneshift-headless.js");

function reportOf(command, args) {
  const out = execFileSync(command, [...args, "--report"], {
    maxBuffer: 1 << 28, env: { ...process.env, LANESHIFT_DATA_DIR: root },
  });
  const report = JSON.parse(out);
  for (const state of [report, ...report.snapshots]) delete state.wallSeconds;
  return report;
}

const compare = (args) =>
  assert.deepStrictEqual(reportOf(process.execPath, [wasm, ...args]), reportOf(native, args));

test("a minute of the base map with the bot gives the native report", () => {
  for (const seed of ["0", "5"])
    compare(["--headless", "--scene", "1", "--bot", "--seconds", "60", "--seed", seed]);
});

test("the menu's taps into the base map and a swipe there give the native report", () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "laneshift-web-"));
  try {
    const input = path.join(folder, "journey.jsonl");
    fs.writeFileSync(input, [
      { frame: 10, pointer: "down", x: 540, y: 768 }, { frame: 12, pointer: "up", x: 540, y: 768 },
      { frame: 30, pointer: "down", x: 540, y: 438 }, { frame: 32, pointer: "up", x: 540, y: 438 },
      { frame: 200, pointer: "down", x: 500, y: 900 }, { frame: 204, pointer: "up", x: 800, y: 905 },
    ].map((line) => JSON.stringify(line)).join("\n") + "\n");
    compare(["--headless", "--scene", "0", "--frames", "1800", "--seed", "3", "--input", input,
             "--report-at", "300", "--report-at", "900"]);
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
});

test("every map's minute with the bot gives the native report", () => {
  const maps = JSON.parse(execFileSync(native, ["--list-scenes"]))
    .filter((scene) => scene.behaviours.includes("MovePlayer")).map((scene) => scene.index);
  assert.ok(maps.length > 1, `maps in the catalogue: ${maps}`);
  for (const index of maps)
    compare(["--headless", "--scene", String(index), "--bot", "--seconds", "60", "--seed", "9"]);
});
