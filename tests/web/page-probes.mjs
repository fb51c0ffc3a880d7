// What the browser tests and the phone script read from a running page.

/// Presses a control by name as the game's own press rule judges it; 1 when it was pressed.
export const press = (page, name) => page.evaluate(n => Module.ccall("bf_press", "number", ["string"], [n]), name);

/// The loudest sample the game's audio put out since the last call, and the
/// blocks of output it made; null while there is no audio device.
export const loudness = page => page.evaluate(() => {
  const node = Module.SDL2 && Module.SDL2.audio && Module.SDL2.audio.scriptProcessorNode;
  if (!node) return null;
  if (!node.bfMeasured) {
    const play = node.onaudioprocess;
    node.onaudioprocess = e => {
      play(e);
      let peak = 0;
      for (let c = 0; c < e.outputBuffer.numberOfChannels; ++c)
        for (const v of e.outputBuffer.getChannelData(c)) peak = Math.max(peak, Math.abs(v));
      window.bfPeak = Math.max(window.bfPeak || 0, peak);
      window.bfBlocks = (window.bfBlocks || 0) + 1;
    };
    node.bfMeasured = true;
  }
  const heard = { peak: window.bfPeak || 0, blocks: window.bfBlocks || 0 };
  window.bfPeak = 0;
  window.bfBlocks = 0;
  return heard;
});
