# One map's line of bench/minute-cost, from callgrind's two dumps and bench_bot's counters.
#   python3 minute-cost.py SCENE MINUTES FIRST_DUMP LAST_DUMP BENCH_JSON
import json
import re
import sys

scene, minutes, first, last, report = sys.argv[1:]


def instructions(dump):
    """All of a dump's instructions, those of the engine's frames less their scene loads, and the
    bodies the physics world synced a step (what the track holds in play then).

    Inclusive costs are summed from the dump's own call records (none of these recurses)."""
    names, called, calls, total, callee = {}, {}, {}, 0, None
    lines = iter(open(dump))
    for line in lines:
        if line.startswith("summary:"):
            total = int(line.split()[1])
        elif line.startswith("cfn="):
            found = re.match(r"cfn=\((\d+)\)(?: (.*))?", line.rstrip("\n"))
            if found.group(2):
                names[found.group(1)] = found.group(2)
            callee = names[found.group(1)]
        elif line.startswith("fn="):
            found = re.match(r"fn=\((\d+)\)(?: (.*))?", line.rstrip("\n"))
            if found.group(2):
                names[found.group(1)] = found.group(2)
        elif line.startswith("calls="):
            calls[callee] = calls.get(callee, 0) + int(line[6:].split()[0])
            called[callee] = called.get(callee, 0) + int(next(lines).split()[1])
    frames = called.get("laneshift::Engine::frame(double)", 0)
    loads = called.get("laneshift::SceneLoader::endOfFrame(long)", 0)
    synced = calls.get("laneshift::PhysicsWorld::Body::sync(laneshift::PhysicsWorld&)", 0)
    steps = calls.get("laneshift::PhysicsWorld::step()", 1)
    return total, frames - loads, synced / steps


counters = json.load(open(report))["benchmarks"][0]
# Minute 1 is counted from its second frame.
(a, frames_a, bodies_a), (b, frames_b, bodies_b) = [
    [n / count for n in counted[:2]] + [counted[2]]
    for counted, count in ((instructions(first), 3599), (instructions(last), 3600))]
print(f"scene {scene}: minute 1 {a:,.0f}, minute {minutes} {b:,.0f} instructions a frame, "
      f"ratio {b / a:.3f}; scene loads {counters['loadsMinute1']:.0f} and "
      f"{counters['loadsMinute' + minutes]:.0f}; frames less loads {frames_a:,.0f} and "
      f"{frames_b:,.0f}, ratio {frames_b / frames_a:.3f}; bodies a step {bodies_a:.1f} and "
      f"{bodies_b:.1f}")
