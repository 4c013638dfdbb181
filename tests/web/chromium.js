// Debian's headless Chromium driven through the DevTools protocol on a pipe (no WebSocket, no
// package): messages are JSON texts ended by a NUL byte, on the browser's file descriptors 3 and 4.
"use strict";
const { spawn } = require("child_process");

const kBinary = process.env.CHROMIUM || "/usr/bin/chromium-headless-shell";

class Chromium {
  // Starts the browser with WebGL2 on SwiftShader, the CPU's renderer (no GPU here).
  static launch() {
    const browser = new Chromium();
    browser.process = spawn(
      kBinary,
      [
        "--headless", "--remote-debugging-pipe", "--no-sandbox", "--no-first-run",
        "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
        "--autoplay-policy=user-gesture-required", "about:blank",
      ],
      { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"], detached: true });
    browser.process.stderr.on("data", (chunk) => { browser.stderr += chunk; });
    browser.process.stdio[4].on("data", (chunk) => browser.receive(chunk));
    return browser;
  }

  constructor() {
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.buffer = Buffer.alloc(0);
    this.stderr = "";
  }

  receive(chunk) {
    this.buffer = Buffer.concat([this.buffer, chunk]);
    for (let end; (end = this.buffer.indexOf(0)) >= 0;) {
      const message = JSON.parse(this.buffer.subarray(0, end).toString());
      this.buffer = this.buffer.subarray(end + 1);
      const waiting = this.pending.get(message.id);
      if (waiting) {
        this.pending.delete(message.id);
        if (message.error) waiting.reject(new Error(`${waiting.method}: ${message.error.message}`));
        else waiting.resolve(message.result);
      } else {
        for (const listener of this.listeners) listener(message);
      }
    }
  }

  // One command, answered within `timeout` ms.
  send(method, params = {}, sessionId = undefined, timeout = 60000) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.pending.delete(id);
        reject(new Error(`${method}: no answer in ${timeout} ms; browser said: ${this.stderr}`));
      }, timeout);
      this.pending.set(id, {
        method,
        resolve: (value) => { clearTimeout(timer); resolve(value); },
        reject: (error) => { clearTimeout(timer); reject(error); },
      });
      this.process.stdio[3].write(JSON.stringify(message) + "\0");
    });
  }

  // A new tab, attached: its commands go through the Page object.
  async newPage() {
    const { targetId } = await this.send("Target.createTarget", { url: "about:blank" });
    const { sessionId } = await this.send("Target.attachToTarget", { targetId, flatten: true });
    return new Page(this, sessionId);
  }

  // Ends the browser and the helpers it started (its own process group).
  close() {
    process.kill(-this.process.pid, "SIGKILL");
  }
}

// An exception's text with what it threw.
function describe(details) {
  return details.text + (details.exception ? " " + details.exception.description : "");
}

class Page {
  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.console = [];
    browser.listeners.push((message) => {
      if (message.sessionId !== sessionId) return;
      if (message.method === "Runtime.consoleAPICalled")
        this.console.push(message.params.args.map((a) => a.value).join(" "));
      if (message.method === "Runtime.exceptionThrown")
        this.console.push("exception: " + describe(message.params.exceptionDetails));
    });
  }

  send(method, params = {}) {
    return this.browser.send(method, params, this.sessionId);
  }

  // The value of a JavaScript expression in the page (awaited when it is a promise).
  async evaluate(expression) {
    const { result, exceptionDetails } = await this.send("Runtime.evaluate", {
      expression, returnByValue: true, awaitPromise: true,
    });
    if (exceptionDetails) throw new Error(`${expression}: ${describe(exceptionDetails)}`);
    return result.value;
  }

  // Evaluates `expression` every 50 ms until it is true; its value, or an error after `timeout`.
  async waitFor(expression, timeout = 60000) {
    const end = Date.now() + timeout;
    for (;;) {
      const value = await this.evaluate(expression);
      if (value) return value;
      if (Date.now() > end)
        throw new Error(`waited ${timeout} ms for ${expression}; console: ${this.console.join("\n")}`);
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }

  async screenshot() {
    const { data } = await this.send("Page.captureScreenshot", { format: "png" });
    return Buffer.from(data, "base64");
  }

  // A one-finger swipe (or a tap when `to` is `from`) in CSS pixels, over `steps` moves.
  async swipe(from, to, steps = 4) {
    const point = (t) => [{ x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t }];
    await this.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point(0) });
    for (let i = 1; i <= steps; ++i) {
      await new Promise((resolve) => setTimeout(resolve, 20));
      await this.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: point(i / steps) });
    }
    await this.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  }
}

module.exports = { Chromium };
