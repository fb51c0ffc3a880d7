"""The analytics collector: batches in, the publisher's figures out."""
import json
import pathlib
import runpy
import tempfile
import threading
import types
import unittest
import urllib.error
import urllib.request

ROOT = pathlib.Path(__file__).resolve().parents[2]
# The collector is a script without a .py name: read its definitions as a namespace.
collector = types.SimpleNamespace(**runpy.run_path(str(ROOT / "scripts" / "collector"), run_name="collector"))


def batch(install, events, language="en"):
    return {"install": install, "version": "1.0", "language": language,
            "events": [{"name": n, "seq": s, "time": 1767225600000 + s * 86400000} for s, n in events]}


class Collector(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        store = collector.Store(str(pathlib.Path(self.dir.name) / "c.db"))
        self.server = collector.http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), collector.make_handler(store, quiet=True))
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}"

    def tearDown(self):
        self.server.shutdown()
        self.server.server_close()
        self.dir.cleanup()

    def post(self, body):
        data = body if isinstance(body, bytes) else json.dumps(body).encode()
        req = urllib.request.Request(self.url + "/v1/events", data=data, headers={"Content-Type": "text/plain"})
        try:
            with urllib.request.urlopen(req) as r:
                return r.status, json.loads(r.read())
        except urllib.error.HTTPError as e:
            return e.code, e.read().decode()

    def summary(self):
        with urllib.request.urlopen(self.url + "/v1/summary") as r:
            return json.loads(r.read())

    def test_funnel_counts_players_and_a_batch_sent_twice_counts_once(self):
        a = batch("a", [(0, "app_open"), (1, "boss_stage_1"), (2, "boss_stage_2")])
        self.assertEqual(self.post(a), (200, {"added": 3}))
        self.assertEqual(self.post(a), (200, {"added": 0}))  # the answer was lost, the game sent it again
        self.post(batch("b", [(0, "app_open"), (1, "boss_stage_1"), (2, "boss_stage_1")], language="ja"))
        s = self.summary()
        players = {f["event"]: f["players"] for f in s["funnel"]}
        self.assertEqual((players["app_open"], players["boss_stage_1"], players["boss_stage_2"],
                          players["game_clear"]), (2, 2, 1, 0))
        self.assertEqual(s["languages"], [{"language": "en", "players": 1}, {"language": "ja", "players": 1}])
        self.assertEqual(s["events"], 6)

    def test_videos_per_day(self):
        self.post(batch("a", [(0, "ad_reward_get"), (1, "ad_reward_cancel"), (2, "ad_reward_get")]))
        self.assertEqual(self.summary()["videos"], [
            {"day": "2026-01-01", "offered": 1, "watched": 1, "skipped": 0},
            {"day": "2026-01-02", "offered": 1, "watched": 0, "skipped": 1},
            {"day": "2026-01-03", "offered": 1, "watched": 1, "skipped": 0}])

    def test_bad_batches_are_refused_and_keep_nothing(self):
        cases = [b"not json", b"[]", {"install": "", "version": "1", "language": "en", "events": []},
                 {"install": "a", "version": "1", "language": "en", "events": [{"name": "x", "seq": -1, "time": 0}]},
                 {"install": "a", "version": "1", "language": "en", "events": [{"name": "x", "seq": 0, "time": "t"}]},
                 {"install": "a'; DROP TABLE events; --", "version": "1", "language": "en",
                  "events": [{"name": "x", "seq": 0, "time": 0, "params": []}]},
                 b"x" * (collector.MAX_BODY + 1)]
        for body in cases:
            code, _ = self.post(body)
            self.assertIn(code, (400, 413), body[:40] if isinstance(body, bytes) else body)
        self.assertEqual(self.summary()["events"], 0)

    def test_page_shows_the_three_plots(self):
        self.post(batch("<b>", [(0, "app_open")], language="<i>"))
        with urllib.request.urlopen(self.url + "/") as r:
            text = r.read().decode()
        for heading in ("How far players get", "Rewarded videos per day", "Languages"):
            self.assertIn(heading, text)
        self.assertNotIn("<i>", text)  # what the games send is text, never markup


if __name__ == "__main__":
    unittest.main()
