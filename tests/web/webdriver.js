// The little of W3C WebDriver that the engine test uses, over node's fetch: enough to drive
// WebKitGTK's WebKitWebDriver (with its MiniBrowser) without another package.
"use strict";

const {spawn} = require("child_process");
const {freePort} = require("./harness.js");

class WebDriverSession {
  constructor(base, id) {
    this.base = base;
    this.id = id;
  }

  async call(method, route, body) {
    const response = await fetch(this.base + "/session/" + this.id + route, {
      method, headers: {"Content-Type": "application/json; charset=utf-8"},
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const reply = await response.json();
    if (reply.value && reply.value.error) {
      const error = new Error(route + ": " + reply.value.error + ": " + reply.value.message);
      error.code = reply.value.error;
      throw error;
    }
    return reply.value;
  }

  goto(url) {
    return this.call("POST", "/url", {url});
  }
  reload() {
    return this.call("POST", "/refresh", {});
  }
  // Runs `fn(arg)` in the page and returns its value, awaited when it is a promise; a throw
  // in the page is one here. A plain value comes back at once: WebKitWebDriver now and then
  // fails to read an asynchronous script's answer.
  async evaluate(fn, arg) {
    const script = "const r = (" + fn.toString() + ")(arguments[0]);" +
                   "if (!r || typeof r.then !== 'function') return {value: r === undefined ? null : r};" +
                   "window.hexwestPending = Promise.resolve(r).then((value) => ({value}), (e) => ({error: String(e && e.stack || e)}));" +
                   "return {pending: true};";
    let out = await this.call("POST", "/execute/sync", {script, args: [arg === undefined ? null : arg]});
    if (out && out.pending)
      out = await this.call("POST", "/execute/async", {script: "window.hexwestPending.then(arguments[0]);", args: []});
    if (out && out.error) throw new Error("in the page: " + out.error);
    return out ? out.value : undefined;
  }
  setWindowRect(rect) {
    return this.call("POST", "/window/rect", rect);
  }
  // One input source's actions; the pointer keeps its state (pressed or not) between calls.
  perform(source) {
    return this.call("POST", "/actions", {actions: [source]});
  }
  releaseActions() {
    return this.call("DELETE", "/actions");
  }
  screenshot() {
    return this.call("GET", "/screenshot");
  }
}

// Starts `driver` on a free port and opens a session with `capabilities`; close() ends both.
async function startWebDriver(driver, capabilities) {
  const port = await freePort();
  const child = spawn(driver, ["--port=" + port], {stdio: ["ignore", "ignore", "pipe"]});
  let log = "";
  child.stderr.on("data", (d) => (log += d));
  const base = "http://127.0.0.1:" + port;
  // The driver takes a moment to listen; a refused connection until then is expected.
  let reply = null;
  for (let tries = 0; !reply; ++tries) {
    try {
      reply = await (await fetch(base + "/session", {method: "POST", body: JSON.stringify({capabilities})})).json();
    } catch (e) {
      if (tries > 100 || child.exitCode !== null) throw new Error(driver + " did not answer: " + e + "\n" + log);
      await new Promise((r) => setTimeout(r, 100));
    }
  }
  if (!reply.value || !reply.value.sessionId) {
    child.kill();
    throw new Error(driver + " opened no session: " + JSON.stringify(reply) + "\n" + log);
  }
  const session = new WebDriverSession(base, reply.value.sessionId);
  session.capabilities = reply.value.capabilities;
  session.close = async () => {
    await session.call("DELETE", "").catch(() => {});
    child.kill();
  };
  return session;
}

module.exports = {startWebDriver};
