// Runs as brickfield.js is evaluated, before the wasm has arrived: the stored
// save is read from IndexedDB while the wasm is still on its way, and the
// game's start (bf_save_load) takes the answer instead of waiting for a read
// of its own. "/save" is the game's save folder (browser::kSaveFolder).
Module.bfReadSave = (function () {
  const reads = {};
  const mark = what => { if (self.performance && performance.mark) performance.mark("bf:" + what); };
  const read = path => new Promise(answer => {
    let idb = null;
    try { idb = window.indexedDB; } catch (e) {}
    if (!idb) { answer(false); return; }
    try { FS.mkdir(path); FS.mount(IDBFS, {}, path); } catch (e) { answer(false); return; }
    FS.syncfs(true, err => {
      mark("save folder read");
      if (err) console.warn("save: the stored save could not be read:", err);
      answer(!err);
    });
  });
  return path => {
    if (!reads[path]) {
      mark("save folder asked for");
      // One tab per save: the page asks for its lock first thing (index.html); a
      // tab without it is told, and never copies its save out. Reading needs no
      // lock (a copy out is one transaction), so the two go on side by side.
      const held = Module.bfSaveLock || Promise.resolve(true);
      reads[path] = Promise.all([read(path), held]).then(([ok, lock]) => {
        Module.bfSaveInUse = !lock;
        Module.bfSaveStored = ok;
        return ok;
      });
    }
    return reads[path];
  };
})();
Module.bfReadSave("/save");
