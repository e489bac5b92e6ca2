// The browser build's page logic, run inside the game's module before it starts (emcc
// --pre-js): the command line from the address's query, saves kept in IndexedDB, sound
// unlocked by the first touch, and the report for whoever drives the page.

// ?mode=level&level=3&autoplay&seed=5 is --mode level --level 3 --autoplay --seed 5. The
// page's own folders are not the address's to change.
(function () {
  var args = ["--data-dir", "/zorvan", "--asset-dir", "/assets"];
  var refused = [];
  new URLSearchParams(window.location.search).forEach(function (value, key) {
    if (!/^[a-z][a-z0-9-]*$/.test(key) || key === "data-dir" || key === "asset-dir") {
      refused.push(key);
      return;
    }
    args.push("--" + key);
    if (value !== "") args.push(value);
  });
  if (refused.length) console.warn("zorvan: ignoring query parameters " + refused.join(", "));
  Module["arguments"] = args;
})();

// The data directory lives in memory and is mirrored into IndexedDB: read back before the
// game starts, copied out after every change (the engine calls zorvanPersist after each
// write; the copy waits for the frame that wrote to end, so it sees whole files only).
Module["preRun"] = (Module["preRun"] || []).concat([function () {
  FS.mkdir("/zorvan");
  FS.mount(IDBFS, {}, "/zorvan");
  addRunDependency("zorvan-saves");
  FS.syncfs(true, function (err) {
    if (err) console.warn("zorvan: saved progress could not be read from the browser's storage (" + err + "); playing without it");
    removeRunDependency("zorvan-saves");
  });
}]);

var zorvanSaves = { scheduled: false, running: false, again: false, written: 0 };
function zorvanCopySaves() {
  zorvanSaves.scheduled = false;
  if (zorvanSaves.running) {
    zorvanSaves.again = true;
    return;
  }
  zorvanSaves.running = true;
  FS.syncfs(false, function (err) {
    zorvanSaves.running = false;
    if (err) console.warn("zorvan: progress could not be stored in the browser (" + err + ")");
    else zorvanSaves.written++;
    if (zorvanSaves.again) {
      zorvanSaves.again = false;
      zorvanCopySaves();
    }
  });
}
Module["zorvanPersist"] = function () {
  if (zorvanSaves.scheduled) return;
  zorvanSaves.scheduled = true;
  setTimeout(zorvanCopySaves, 0);
};
// True once every change so far is in IndexedDB (a reload then finds it).
window.zorvanSavesStored = function () {
  return !zorvanSaves.scheduled && !zorvanSaves.running && !zorvanSaves.again;
};

// Browsers start sound suspended until the player touches the page.
(function () {
  function unlock() {
    var ctx = Module["SDL2"] && Module["SDL2"].audioContext;
    if (ctx && ctx.state === "suspended") ctx.resume();
  }
  ["touchstart", "touchend", "mousedown", "keydown"].forEach(function (type) {
    window.addEventListener(type, unlock, { capture: true, passive: true });
  });
})();

// The run report as --report would write it, at this moment; null before the game runs.
window.zorvanReport = function () {
  if (!Module["calledRun"] || !Module["_zorvan_report"]) return null;
  return Module.ccall("zorvan_report", "string", [], []);
};

// The run ended (a frame budget, or the game quit): the page says so.
Module["zorvanEnded"] = function (code) {
  window.zorvanExitCode = code;
  if (typeof zorvanShow === "function")
    zorvanShow(code === 0 ? "Zorvan has ended. Reload the page to play again." : "Zorvan stopped (exit code " + code + "). Reload the page to try again.", code !== 0);
};

// The game's stderr goes to the console as warnings; its first "zorvan: ..." line is kept to
// tell the player why, when the game could not start at all (a bad option in the address).
var zorvanWhy = "";
Module["printErr"] = function (text) {
  console.warn(text);
  if (!zorvanWhy && /^zorvan: /.test(text)) zorvanWhy = text.replace(/^zorvan: /, "");
};
Module["postRun"] = (Module["postRun"] || []).concat([function () {
  // Not started at all (the page found WebAssembly or WebGL missing) says so already.
  if (Module["noInitialRun"] || Module["zorvanLooping"] || window.zorvanExitCode !== undefined) return;
  if (typeof zorvanShow === "function")
    zorvanShow("Zorvan could not start: " + (zorvanWhy || "the browser's console says why") + ".", true);
}]);
