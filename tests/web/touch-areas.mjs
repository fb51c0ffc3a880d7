// Reads the touch areas out of the game's interface dump (canvas units of the
// 1080 x 1920 canvas, from its top-left): each pressable control's size in CSS
// px of the page the canvas is letterboxed into, and whether it lies inside the
// safe area. Shared by the browser test and scripts/phone.

export const fingertipCss = 44;

/// The controls of state `s` a finger meets (pressable now or not: a BUY the coins do not reach yet), but for
/// those partly scrolled out of their list, on a page `cssWidth` x `cssHeight` CSS px.
export function touchTargets(s, cssWidth, cssHeight) {
  const scale = Math.min(cssWidth / s.canvas[0], cssHeight / s.canvas[1]);
  const [sx, sy, sw, sh] = s.safe;
  const slack = 0.05; // the dump rounds to a tenth
  return s.ui.filter(o => o.control && o.touch && !o.cut).map(o => {
    const [x, y, w, h] = o.touch;
    return {
      name: o.name,
      width: w * scale,
      height: h * scale,
      inside: x >= sx - slack && y >= sy - slack && x + w <= sx + sw + slack && y + h <= sy + sh + slack,
    };
  });
}

/// What is wrong with the targets, as short lines (none: all are fingertips inside the safe area).
export function touchFaults(targets) {
  const faults = [];
  for (const t of targets) {
    if (t.width < fingertipCss - 0.05 || t.height < fingertipCss - 0.05)
      faults.push(`${t.name} ${t.width.toFixed(1)}x${t.height.toFixed(1)} px`);
    if (!t.inside) faults.push(`${t.name} outside the safe area`);
  }
  return faults;
}
