// A stand-in for a web ad network's script, for the browser test: it takes the
// adConfig and adBreak calls the page queued in window.adsbygoogle, as such a
// script does, and plays reward breaks as the test says through window.fakeAds:
// `fill` false answers every break with no ad; an ad shown waits until the test
// calls fakeAds.end("view") or fakeAds.end("dismiss").
(function () {
  "use strict";
  const fake = (window.fakeAds = window.fakeAds || {});
  fake.configs = [];
  fake.breaks = [];
  fake.shown = 0;
  let open = null; // the break whose offer waits for showAdFn
  const done = (o, status) =>
    o.adBreakDone && o.adBreakDone({ breakType: o.type, breakName: o.name, breakFormat: "reward", breakStatus: status });

  function take(o) {
    if (!o.type) {
      fake.configs.push({ preloadAdBreaks: o.preloadAdBreaks, sound: o.sound });
      if (o.onReady) setTimeout(o.onReady, 0);
      return;
    }
    fake.breaks.push(o.name);
    // One break at a time: an offer not taken ends when the next break comes.
    if (open) {
      const was = open;
      open = null;
      done(was, "ignored");
    }
    setTimeout(() => {
      if (fake.fill === false) return done(o, "noAdPreloaded");
      open = o;
      o.beforeReward(() => {
        if (open !== o) return;
        open = null;
        fake.shown += 1;
        o.beforeAd();
        fake.playing = o;
      });
    }, 50);
  }

  fake.end = how => {
    const o = fake.playing;
    if (!o) return false;
    fake.playing = null;
    if (how === "view") o.adViewed();
    else o.adDismissed();
    o.afterAd();
    done(o, how === "view" ? "viewed" : "dismissed");
    return true;
  };

  const queued = Array.isArray(window.adsbygoogle) ? window.adsbygoogle : [];
  window.adsbygoogle = { push: take };
  for (const o of queued) take(o);
})();
