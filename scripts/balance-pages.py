"""Draws the balance report's pictures from summary.json and writes index.html beside them, with
a screenshot of each unfair moment replayed from its recording.

Called by scripts/balance-report; every number comes from `laneshift --balance-summary`."""
import html
import json
import os
import shlex
import subprocess
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

out, binary, cap = sys.argv[1], sys.argv[2], int(sys.argv[3])
options = sys.argv[4:]  # --catalogue FILE and --fps F, or nothing
catalogue = options[options.index("--catalogue"):][:2] if "--catalogue" in options else []
summary = json.load(open(os.path.join(out, "summary.json")))
names = {}
for scene in json.load(os.popen(shlex.join([binary, "--list-scenes", *catalogue]))):
    names[scene["index"]] = scene["file"].removesuffix(".json")
pictures = os.path.join(out, "pictures")
os.makedirs(pictures, exist_ok=True)


def label(m):
    return f"{m['scene']} {names.get(m['scene'], '')}"


def save(figure, name):
    figure.tight_layout()
    figure.savefig(os.path.join(pictures, name), dpi=90)
    plt.close(figure)
    return f"pictures/{name}"


def steps(curve):
    times, alive = [], []
    for t, s in curve:
        if times:
            times.append(t)
            alive.append(alive[-1])
        times.append(t)
        alive.append(s)
    return times, alive


def survival(maps, name, title):
    figure, axes = plt.subplots(figsize=(6, 3.6))
    for m in maps:
        axes.plot(*steps(m["survival"]), label=label(m) + ("" if m["deaths"] else " (no death)"))
    axes.set(xlabel="seconds survived", ylabel="share of runs alive", ylim=(0, 1.05), title=title)
    axes.grid(alpha=0.3)
    axes.legend(fontsize=8)
    return save(figure, name)


def bars(counts, name, title, xlabel):
    figure, axes = plt.subplots(figsize=(6, 3.2))
    keys = sorted(counts, key=lambda k: -counts[k])
    axes.barh([k.split("/")[-1] for k in keys], [counts[k] for k in keys], color="#c0504d")
    axes.invert_yaxis()
    axes.set(xlabel=xlabel, title=title)
    return save(figure, name)


def lanes(counts, name, title):
    figure, axes = plt.subplots(figsize=(4, 3.2))
    # The islands' lanes go on past the outer two.
    order = sorted(set(counts) | {"-1", "0", "1"}, key=int)
    names = {"-1": "left", "0": "middle", "1": "right"}
    axes.bar([names.get(k, k) for k in order], [counts.get(k, 0) for k in order], color="#4f81bd")
    axes.set(ylabel="deaths", title=title)
    return save(figure, name)


def coins(values, name, title):
    figure, axes = plt.subplots(figsize=(4, 3.2))
    axes.hist(values, bins=12, color="#f1c232")
    axes.set(xlabel="coins a minute", ylabel="runs", title=title)
    return save(figure, name)


def overview(maps):
    figure, axes = plt.subplots(1, 3, figsize=(12, 3.4))
    labels = [label(m) for m in maps]
    for axis, key, title in zip(axes, ["meanSurvived", "coinsPerMinute", "unfairCount"],
                                ["mean seconds survived (to the session's end)",
                                 "coins a minute", "unfair moments"]):
        values = [len(m["unfair"]) if key == "unfairCount" else m[key] for m in maps]
        axis.barh(labels, values, color="#8064a2")
        axis.bar_label(axis.containers[0], fmt="%.3g", fontsize=8)
        axis.invert_yaxis()
        axis.set(title=title, xlim=(0, max(values + [1]) * 1.15))
    return save(figure, "overview-bars.png")


maps = summary["maps"]
page = ["<!doctype html><meta charset=utf-8><title>Laneshift balance report</title>",
        "<style>body{font-family:sans-serif;max-width:1200px;margin:auto}"
        "table{border-collapse:collapse}td,th{border:1px solid #ccc;padding:3px 6px;"
        "font-size:13px;vertical-align:top}code{font-size:12px}</style>",
        "<h1>Laneshift balance report</h1><h2>Overview</h2>"]
if maps:
    page.append(f"<img src='{survival(maps, 'overview-survival.png', 'All maps')}'>")
    page.append(f"<img src='{overview(maps)}'>")
page.append("<table><tr><th>map</th><th>runs</th><th>deaths</th><th>mean survived (s)</th>"
            "<th>mean score</th><th>coins a minute</th><th>multipliers</th><th>unfair</th></tr>")
for m in maps:
    page.append(f"<tr><td><a href='#scene{m['scene']}'>{html.escape(label(m))}</a></td>"
                f"<td>{m['runs']}</td><td>{m['deaths']}</td><td>{m['meanSurvived']:.1f}</td>"
                f"<td>{m['meanScore']:.0f}</td><td>{m['coinsPerMinute']:.1f}</td>"
                f"<td>{m['multipliers']}</td><td>{len(m['unfair'])}</td></tr>")
page.append("</table>")
for m in maps:
    s = m["scene"]
    page.append(f"<h2 id='scene{s}'>Map {html.escape(label(m))}</h2>")
    page.append(f"<img src='{survival([m], f'survival-{s}.png', 'Survival')}'>")
    if m["byObstacle"]:
        page.append(f"<img src='{bars(m['byObstacle'], f'deaths-{s}.png', 'Deaths by cause', 'deaths')}'>")
        page.append(f"<img src='{lanes(m['byLane'], f'lanes-{s}.png', 'Deaths by lane')}'>")
    page.append(f"<img src='{coins(m['coinsPerMinuteByRun'], f'coins-{s}.png', 'Coins a minute')}'>")
    page.append(f"<h3>Unfair moments: {len(m['unfair'])}</h3>")
    if not m["unfair"]:
        continue
    page.append("<table><tr><th>seed</th><th>frame found</th><th>time (s)</th>"
                "<th>frames until closed</th><th>obstacles</th><th>replay (to the frame shown)</th>"
                "<th>the frame</th></tr>")
    for i, u in enumerate(m["unfair"]):
        # A few frames before the way closes: the wall stands just ahead of the cube.
        at = u["frame"] + max(0, u["frames"] - 8)
        replay = shlex.join(["build/default/laneshift", "--headless", *options, "--scene", str(s),
                             "--seed", str(u["seed"]), "--input", u["input"],
                             "--frames", str(at + 1), "--report"])
        shot = f"shots/scene{s}-seed{u['seed']}-frame{at}.png"
        if i < cap and not os.path.exists(os.path.join(out, shot)):
            subprocess.run(["nice", binary, *options, "--screenshot", os.path.join(out, shot),
                            "--scene", str(s), "--seed", str(u["seed"]), "--input", u["input"],
                            "--frames", str(at + 1)], stderr=subprocess.DEVNULL)
        image = (f"<a href='{shot}'><img src='{shot}' width=180></a>"
                 if i < cap and os.path.exists(os.path.join(out, shot)) else "")
        obstacles = ", ".join(o.split("/")[-1] for o in u["obstacles"])
        page.append(f"<tr><td>{u['seed']}</td><td>{u['frame']}</td><td>{u['time']:.1f}</td>"
                    f"<td>{u['frames']}</td><td>{html.escape(obstacles)}</td><td><code>{html.escape(replay)}</code></td>"
                    f"<td>{image}</td></tr>")
    page.append("</table>")
open(os.path.join(out, "index.html"), "w").write("\n".join(page) + "\n")
